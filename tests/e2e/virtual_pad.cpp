// Loaded into the program through LD_PRELOAD: a gamepad that SDL sees, made with SDL's virtual
// joystick API and worked by the test through a folder that ROLLWISP_VIRTUAL_PAD names. The test
// appends lines to <folder>/commands; each time the program polls SDL's events, the commands
// that have come are applied on the program's own thread, and <folder>/applied then holds how
// many have been, so the test can wait for them. While the program waits for events (its window
// inactive), its wait is cut into short ones, so that commands still come:
//   attach controller   a pad that SDL's mapping knows (a virtual game controller)
//   attach unknown      a joystick that no mapping knows, unless SDL_GAMECONTROLLERCONFIG does
//   axis <n> <value>    sets axis n (-32768 to 32767)
//   button <n> <0|1>    lets button n go or holds it
//   tap <n>             button n down and up again within one poll of the events
//   detach              removes the pad
// Every SDL call the program makes, this one included, goes on to SDL unchanged.
//
// With ROLLWISP_VIRTUAL_PAD_THREAD set, the commands are applied instead from a thread of this
// library, in whichever process SDL's joysticks start: for a process that calls SDL through
// pointers of its own, as Wine's winebus driver does, which hands SDL's pads to Windows programs
// (XInput among them) as devices of their own.

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "virtual_pad_description.hpp"

namespace {

namespace pad_shape = rollwisp::e2e::virtual_pad;

using PollEvent = int (*)(SDL_Event*);
using WaitEventTimeout = int (*)(SDL_Event*, int);

constexpr int commandCheckMilliseconds = 20;

struct Pad {
  std::string folder;
  std::streamoff readUpTo = 0;
  int applied = 0;
  SDL_Joystick* joystick = nullptr;
};

void attach(Pad& pad, const std::string& kind) {
  if (pad.joystick != nullptr) {
    return;
  }
  const SDL_VirtualJoystickDesc description = pad_shape::description(kind == "controller");
  const int index = SDL_JoystickAttachVirtualEx(&description);
  if (index >= 0) {
    pad.joystick = SDL_JoystickOpen(index);
  }
  if (pad.joystick == nullptr) {
    std::fprintf(stderr, "virtual pad: %s\n", SDL_GetError());
  }
}

void detach(Pad& pad) {
  if (pad.joystick == nullptr) {
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(pad.joystick);
  SDL_JoystickClose(pad.joystick);
  pad.joystick = nullptr;
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) == id) {
      SDL_JoystickDetachVirtual(index);
    }
  }
}

void applyCommand(Pad& pad, const std::string& line) {
  std::istringstream words(line);
  std::string command;
  words >> command;
  int number = 0;
  int value = 0;
  if (command == "attach") {
    std::string kind;
    words >> kind;
    attach(pad, kind);
  } else if (command == "detach") {
    detach(pad);
  } else if (pad.joystick != nullptr && command == "axis" && words >> number >> value) {
    SDL_JoystickSetVirtualAxis(pad.joystick, number, static_cast<Sint16>(value));
  } else if (pad.joystick != nullptr && command == "button" && words >> number >> value) {
    SDL_JoystickSetVirtualButton(pad.joystick, number, value != 0 ? SDL_PRESSED : SDL_RELEASED);
  } else if (pad.joystick != nullptr && command == "tap" && words >> number) {
    SDL_JoystickSetVirtualButton(pad.joystick, number, SDL_PRESSED);
    // SDL's joystick update sends the press; the release goes with the poll that follows.
    SDL_PumpEvents();
    SDL_JoystickSetVirtualButton(pad.joystick, number, SDL_RELEASED);
  } else {
    std::fprintf(stderr, "virtual pad: cannot apply \"%s\"\n", line.c_str());
  }
}

void reportApplied(const Pad& pad) {
  // Written aside and renamed, so that the test never reads half a number.
  const std::string path = pad.folder + "/applied";
  const std::string partial = path + ".partial";
  if (std::FILE* file = std::fopen(partial.c_str(), "w")) {
    std::fprintf(file, "%d\n", pad.applied);
    if (std::fclose(file) == 0) {
      std::rename(partial.c_str(), path.c_str());
    }
  }
}

// Applies the whole lines that came since the last call, once SDL's joysticks have started.
void applyNewCommands(Pad& pad) {
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) {
    return;
  }
  std::ifstream commands(pad.folder + "/commands");
  if (!commands || !commands.seekg(pad.readUpTo)) {
    return;
  }
  bool any = false;
  std::string line;
  while (std::getline(commands, line) && !commands.eof()) {
    pad.readUpTo = commands.tellg();
    applyCommand(pad, line);
    ++pad.applied;
    any = true;
  }
  if (any) {
    reportApplied(pad);
  }
}

bool inThread() {
  return std::getenv("ROLLWISP_VIRTUAL_PAD_THREAD") != nullptr;
}

// The pad of the program's own SDL calls; none in thread mode.
Pad* thePad() {
  static Pad* pad = [] {
    const char* folder = std::getenv("ROLLWISP_VIRTUAL_PAD");
    return folder != nullptr && !inThread() ? new Pad{folder} : nullptr;
  }();
  return pad;
}

// Started with every process the library is loaded into; it waits, in each, for SDL's
// joysticks, which start in one of them only.
__attribute__((constructor)) void startCommandThread() {
  const char* folder = std::getenv("ROLLWISP_VIRTUAL_PAD");
  if (folder == nullptr || !inThread()) {
    return;
  }
  std::thread([pad = new Pad{folder}] {
    for (;;) {
      applyNewCommands(*pad);
      std::this_thread::sleep_for(std::chrono::milliseconds(commandCheckMilliseconds));
    }
  }).detach();
}

int waitEvent(SDL_Event* event, int milliseconds) {
  static const auto wait =
      reinterpret_cast<WaitEventTimeout>(dlsym(RTLD_NEXT, "SDL_WaitEventTimeout"));
  Pad* pad = thePad();
  if (pad == nullptr) {
    return milliseconds < 0 ? wait(event, -1) : wait(event, milliseconds);
  }
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(milliseconds);
  for (;;) {
    applyNewCommands(*pad);
    const Uint64 now = SDL_GetTicks64();
    const int step = milliseconds < 0 ? commandCheckMilliseconds
                                      : static_cast<int>(std::min<Uint64>(
                                            commandCheckMilliseconds, end > now ? end - now : 0));
    if (wait(event, step) != 0) {
      return 1;
    }
    if (milliseconds >= 0 && SDL_GetTicks64() >= end) {
      return 0;
    }
  }
}

}  // namespace

extern "C" int SDL_PollEvent(SDL_Event* event) {
  static const auto poll = reinterpret_cast<PollEvent>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
  if (Pad* pad = thePad()) {
    applyNewCommands(*pad);
  }
  return poll(event);
}

extern "C" int SDL_WaitEvent(SDL_Event* event) {
  return waitEvent(event, -1);
}

extern "C" int SDL_WaitEventTimeout(SDL_Event* event, int milliseconds) {
  return waitEvent(event, milliseconds);
}
