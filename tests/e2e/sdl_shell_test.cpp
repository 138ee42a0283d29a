// The SDL window system and keyboard source on the real X server: the Win32 results that the
// portable shell relies on.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/keysym.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "sdl/sdl_keyboard.hpp"
#include "sdl/sdl_window_system.hpp"
#include "wait_until.hpp"
#include "win32_shape/key_latch.hpp"
#include "x_display.hpp"

namespace rollwisp::e2e {
namespace {

constexpr std::uint32_t mainStyle = 0x06CA0000u;
constexpr std::uint32_t mainExStyle = 0x300u;
constexpr char className[] = "D3D9WindowClass";

sdl::SdlWindowSystem* activeSystem = nullptr;
std::vector<WindowMessage> received;

// Records every message and behaves like the program's procedure where it matters here.
std::intptr_t recordingProcedure(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
  received.push_back(WindowMessage{window, message, wParam, lParam});
  if (message == messageDestroy) {
    activeSystem->postQuitMessage(0);
    return 0;
  }
  return activeSystem->defaultWindowProcedure(window, message, wParam, lParam);
}

std::intptr_t sizeOf(int width, int height) {
  return width | (height << 16);
}

class SdlShellTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_Quit(); }

  void SetUp() override {
    activeSystem = &system;
    received.clear();
    WindowClass windowClass;
    windowClass.style = 0x23;
    windowClass.procedure = recordingProcedure;
    windowClass.className = className;
    ASSERT_NE(system.registerClass(windowClass), 0);
  }

  // The main window as the shell creates it: half the screen, centred.
  WindowHandle createCentredWindow() {
    const WindowHandle window =
        system.createWindow(mainExStyle, className, "Rollwisp", mainStyle, 0, 0, 0, 0, nullptr);
    if (window == nullptr) {
      return nullptr;
    }
    const int screenW = system.systemMetric(metricScreenWidth);
    const int screenH = system.systemMetric(metricScreenHeight);
    const int left = (screenW - screenW / 2) / 2;
    const int top = (screenH - screenH / 2) / 2;
    Rect rect{left, top, left + screenW / 2, top + screenH / 2};
    system.adjustWindowRect(rect, mainStyle, false, mainExStyle);
    system.moveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                      true);
    return window;
  }

  // Pumps and dispatches until a message that matches has reached the procedure.
  bool dispatchUntil(std::uint32_t message, std::uintptr_t wParam) {
    return waitUntil([&] {
      WindowMessage next;
      while (system.peekMessage(next)) {
        system.dispatchMessage(next);
        if (next.message == message && next.wParam == wParam) {
          return true;
        }
      }
      return false;
    });
  }

  // Dispatches what has arrived; the window system also places windows again as it pumps.
  void pumpMessages() {
    WindowMessage next;
    while (system.peekMessage(next)) {
      system.dispatchMessage(next);
    }
  }

  // Waits, pumping, until the window's client area is the given rectangle.
  bool placedAt(Window xWindow, const Placement& target) {
    return waitUntil([&] {
      pumpMessages();
      return x.placement(xWindow) == target;
    });
  }

  // The centred window, shown and active, and the keyboard device as KeyInput makes it,
  // acquired for that window; null when a step fails.
  std::unique_ptr<KeyboardDevice> keyboardOfActiveWindow() {
    const WindowHandle window = createCentredWindow();
    if (window == nullptr) {
      return nullptr;
    }
    system.showWindow(window, showNormal);
    if (!dispatchUntil(messageActivate, activeActive)) {
      return nullptr;
    }
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<KeyboardDevice> device;
    if (source.createInput(nullptr, directInputVersion, input) != okResult ||
        input->createKeyboard(device) != okResult || device->setDataFormat() != okResult ||
        device->setCooperativeLevel(window, cooperativeNonExclusive | cooperativeForeground) !=
            okResult ||
        device->acquire() != okResult) {
      return nullptr;
    }
    return device;
  }

  Window xWindowOf(WindowHandle window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    EXPECT_TRUE(SDL_GetWindowWMInfo(reinterpret_cast<SDL_Window*>(window), &info));
    return info.info.x11.window;
  }

  XDisplay x;
  // As main wires them: the window system latches the keys that the keyboard reads.
  win32_shape::KeyLatch keys;
  sdl::SdlWindowSystem system{keys};
  sdl::SdlKeyboardSource source{nullptr, keys};
};

TEST_F(SdlShellTest, PlacementAndSizeMessagesArriveBeforeTheCallsReturn) {
  const WindowHandle window = createCentredWindow();
  ASSERT_NE(window, nullptr);
  // No frame is known before the window is first shown (and a bare X server never has one):
  // the outer rectangle is the client's.
  Rect frame{0, 0, 10, 10};
  system.adjustWindowRect(frame, mainStyle, false, mainExStyle);
  EXPECT_EQ(frame.left, 0);
  EXPECT_EQ(frame.bottom, 10);
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.back().message, messageSize);
  EXPECT_EQ(received.back().lParam, sizeOf(960, 540));
  Rect client;
  ASSERT_TRUE(system.clientRect(window, client));
  EXPECT_EQ(client.right, 960);
  EXPECT_EQ(client.bottom, 540);

  system.showWindow(window, showNormal);
  const Window xWindow = xWindowOf(window);
  // A window manager frames the window after it is shown: the client area still lands there.
  EXPECT_TRUE(placedAt(xWindow, Placement{480, 270, 960, 540}))
      << "window at " << testing::PrintToString(x.placement(xWindow));
}

// A size the desktop gives the window reaches the procedure once, whichever side changed: the
// shell refits the back buffer and the lens only on a size message. On a bare X server only,
// where nothing holds a window of fixed size to it.
TEST_F(SdlShellTest, ASizeTheDesktopGivesArrivesWhicheverSideChanged) {
  const WindowHandle window = createCentredWindow();
  ASSERT_NE(window, nullptr);
  system.showWindow(window, showNormal);
  const Window xWindow = xWindowOf(window);
  ASSERT_TRUE(placedAt(xWindow, Placement{480, 270, 960, 540}));
  struct Step {
    const char* name;
    int width, height;
  };
  const Step steps[] = {
      {"narrower only", 700, 540},
      {"lower only", 700, 400},
      {"both sides", 960, 540},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    received.clear();
    x.resize(xWindow, static_cast<unsigned>(step.width), static_cast<unsigned>(step.height));
    // The size messages that reached the procedure since the resize.
    std::vector<std::intptr_t> sizes;
    const auto sizeArrived = [&] {
      pumpMessages();
      sizes.clear();
      for (const WindowMessage& message : received) {
        if (message.message == messageSize) {
          sizes.push_back(message.lParam);
        }
      }
      return !sizes.empty();
    };
    ASSERT_TRUE(waitUntil(sizeArrived)) << step.width << " x " << step.height;
    EXPECT_EQ(sizes, std::vector<std::intptr_t>{sizeOf(step.width, step.height)});
    Rect client;
    ASSERT_TRUE(system.clientRect(window, client));
    EXPECT_EQ(client.right, step.width);
    EXPECT_EQ(client.bottom, step.height);
  }
}

TEST_F(SdlShellTest, DesktopFullScreenCoversTheScreenAndComesBackToTheSameClientArea) {
  const WindowHandle window = createCentredWindow();
  ASSERT_NE(window, nullptr);
  system.showWindow(window, showNormal);
  const Window xWindow = xWindowOf(window);
  const Placement windowed{480, 270, 960, 540};
  ASSERT_TRUE(placedAt(xWindow, windowed));
  Rect outer;
  ASSERT_TRUE(system.windowRect(window, outer));
  const bool managed = !x.windowManagerName().empty();

  for (int trip = 1; trip <= 3; ++trip) {
    SCOPED_TRACE("round trip " + std::to_string(trip));
    system.enterFullScreen(window, Rect{0, 0, 1920, 1080});
    ASSERT_EQ(received.back().message, messageSize);
    EXPECT_EQ(received.back().lParam, sizeOf(1920, 1080));
    EXPECT_EQ(static_cast<std::uint32_t>(system.getWindowLong(window, windowLongStyle)),
              stylePopup);
    EXPECT_EQ(system.getWindowLong(window, windowLongExStyle), 0);
    EXPECT_TRUE(placedAt(xWindow, Placement{0, 0, 1920, 1080}))
        << "full screen at " << testing::PrintToString(x.placement(xWindow));
    // Under a window manager it is the manager's own full-screen state.
    EXPECT_EQ(x.hasWindowState(xWindow, "_NET_WM_STATE_FULLSCREEN"), managed);

    system.leaveFullScreen(window, static_cast<std::int32_t>(mainStyle),
                           static_cast<std::int32_t>(mainExStyle), outer);
    EXPECT_EQ(received.back().lParam, sizeOf(960, 540));
    EXPECT_EQ(system.getWindowLong(window, windowLongStyle), static_cast<std::int32_t>(mainStyle));
    EXPECT_TRUE(placedAt(xWindow, windowed))
        << "back at " << testing::PrintToString(x.placement(xWindow));
    EXPECT_FALSE(x.hasWindowState(xWindow, "_NET_WM_STATE_FULLSCREEN"));
  }
}

// The Win32 way through styles and positions, which the seam's calls still emulate. On a bare
// X server only: under a window manager the outer rectangle saved here is known before the
// manager has framed the window, and the program takes the desktop's full screen instead.
TEST_F(SdlShellTest, FullScreenStylesCoverTheScreenAndRestoreTheWindow) {
  const WindowHandle window = createCentredWindow();
  ASSERT_NE(window, nullptr);
  system.showWindow(window, showNormal);
  const Window xWindow = xWindowOf(window);

  const std::int32_t savedExStyle = system.getWindowLong(window, windowLongExStyle);
  const std::int32_t savedStyle = system.getWindowLong(window, windowLongStyle);
  Rect saved;
  ASSERT_TRUE(system.windowRect(window, saved));
  EXPECT_EQ(savedStyle, static_cast<std::int32_t>(mainStyle));
  EXPECT_EQ(system.setWindowLong(window, windowLongExStyle, 0),
            static_cast<std::int32_t>(mainExStyle));
  system.setWindowLong(window, windowLongStyle, static_cast<std::int32_t>(stylePopup));
  system.setWindowPos(window, insertTopmost, 0, 0, 0, 0, 0x63);
  system.setWindowPos(window, insertTopmost, 0, 0, 1920, 1080, positionShowWindow);
  EXPECT_EQ(received.back().message, messageSize);
  EXPECT_EQ(received.back().lParam, sizeOf(1920, 1080));
  EXPECT_TRUE(waitUntil([&] { return x.placement(xWindow) == Placement{0, 0, 1920, 1080}; }));

  system.setWindowLong(window, windowLongExStyle, savedExStyle);
  system.setWindowLong(window, windowLongStyle, savedStyle);
  system.setWindowPos(window, insertNoTopmost, 0, 0, 0, 0, 0x63);
  system.setWindowPos(window, insertNoTopmost, saved.left, saved.top, saved.right - saved.left,
                      saved.bottom - saved.top, positionShowWindow);
  EXPECT_EQ(received.back().lParam, sizeOf(960, 540));
  EXPECT_TRUE(waitUntil([&] { return x.placement(xWindow) == Placement{480, 270, 960, 540}; }));
  Rect restored;
  ASSERT_TRUE(system.windowRect(window, restored));
  EXPECT_EQ(restored.left, saved.left);
  EXPECT_EQ(restored.top, saved.top);
  EXPECT_EQ(restored.right, saved.right);
  EXPECT_EQ(restored.bottom, saved.bottom);
}

TEST_F(SdlShellTest, FocusDrivesActivationAndTheKeyboardDevice) {
  const WindowHandle window = createCentredWindow();
  ASSERT_NE(window, nullptr);
  system.showWindow(window, showNormal);
  ASSERT_TRUE(dispatchUntil(messageActivate, activeActive));

  std::unique_ptr<InputSystem> input;
  ASSERT_EQ(source.createInput(nullptr, directInputVersion, input), okResult);
  std::unique_ptr<KeyboardDevice> device;
  ASSERT_EQ(input->createKeyboard(device), okResult);
  ASSERT_EQ(source.foregroundWindow(), window);
  ASSERT_EQ(device->setDataFormat(), okResult);
  ASSERT_EQ(device->setCooperativeLevel(window, cooperativeNonExclusive | cooperativeForeground),
            okResult);
  ASSERT_EQ(device->acquire(), okResult);

  std::uint8_t state[256];
  const auto wDown = [&] {
    WindowMessage next;
    while (system.peekMessage(next)) {
      system.dispatchMessage(next);
    }
    return device->getDeviceState(256, state) == okResult && state[0x11] == 0x80;
  };
  x.keyDown(XK_w);
  EXPECT_TRUE(waitUntil(wDown));
  x.keyUp(XK_w);
  EXPECT_TRUE(waitUntil([&] { return !wDown(); }));

  const Window other = x.createWindow("Rollwisp test focus");
  x.focus(other);
  EXPECT_TRUE(dispatchUntil(messageActivate, activeInactive));
  EXPECT_EQ(device->getDeviceState(256, state), inputLost);
  EXPECT_EQ(device->acquire(), notAcquired);
  EXPECT_EQ(device->getDeviceState(256, state), notAcquired);

  x.focus(xWindowOf(window));
  EXPECT_TRUE(dispatchUntil(messageActivate, activeActive));
  EXPECT_EQ(device->acquire(), okResult);
  EXPECT_EQ(device->getDeviceState(256, state), okResult);
  x.destroyWindow(other);
}

// Sees a key's release as SDL queues it: once the window system's pump has taken the release
// from the queue, it has taken the press before it.
struct ReleaseWatch {
  ReleaseWatch() { SDL_AddEventWatch(watch, this); }
  ~ReleaseWatch() { SDL_DelEventWatch(watch, this); }
  ReleaseWatch(const ReleaseWatch&) = delete;
  ReleaseWatch& operator=(const ReleaseWatch&) = delete;

  static int SDLCALL watch(void* self, SDL_Event* event) {
    if (event->type == SDL_KEYUP) {
      static_cast<ReleaseWatch*>(self)->seen = true;
      ++static_cast<ReleaseWatch*>(self)->count;
    }
    return 0;
  }

  bool seen = false;
  int count = 0;
};

TEST_F(SdlShellTest, KeyTappedBetweenTwoReadsIsDownInTheNextReadOnly) {
  const std::unique_ptr<KeyboardDevice> device = keyboardOfActiveWindow();
  ASSERT_NE(device, nullptr);
  std::uint8_t state[256];
  ASSERT_EQ(device->getDeviceState(256, state), okResult);

  ReleaseWatch release;
  for (int tap = 1; tap <= 2; ++tap) {
    SCOPED_TRACE("tap " + std::to_string(tap));
    release.seen = false;
    x.tap(XK_h);
    // Both the press and the release have come through the pump before the next read.
    ASSERT_TRUE(waitUntil([&] {
      pumpMessages();
      return release.seen;
    }));
    ASSERT_EQ(device->getDeviceState(256, state), okResult);
    EXPECT_EQ(state[0x23], 0x80) << "the tap was lost";
    ASSERT_EQ(device->getDeviceState(256, state), okResult);
    EXPECT_EQ(state[0x23], 0) << "the tap counted twice";
  }
}

TEST_F(SdlShellTest, AltReleasedBeforeTheReadThatSeesEntersPressStillCounts) {
  const std::unique_ptr<KeyboardDevice> device = keyboardOfActiveWindow();
  ASSERT_NE(device, nullptr);
  std::uint8_t state[256];
  ReleaseWatch release;
  x.keyDown(XK_Alt_L);
  ASSERT_TRUE(waitUntil([&] {
    pumpMessages();
    return device->getDeviceState(256, state) == okResult && state[0x38] == 0x80;
  })) << "Alt did not arrive";
  // Enter goes down with Alt held; Alt and Enter are up again before the next read.
  x.keyDown(XK_Return);
  x.keyUp(XK_Alt_L);
  x.keyUp(XK_Return);
  ASSERT_TRUE(waitUntil([&] {
    pumpMessages();
    return release.count == 2;
  }));
  ASSERT_EQ(device->getDeviceState(256, state), okResult);
  EXPECT_EQ(state[0x1C], 0x80) << "Enter's press was lost";
  EXPECT_EQ(state[0x38], 0x80) << "the Alt that came with Enter's press was lost";
  ASSERT_EQ(device->getDeviceState(256, state), okResult);
  EXPECT_EQ(state[0x1C], 0);
  EXPECT_EQ(state[0x38], 0);
}

// Reads far apart, as while SDL waits for the window manager to switch full screen: a key seen
// down by one read and pressed again before the next must still show as a new press.
TEST_F(SdlShellTest, KeyPressedAgainBeforeTheNextReadIsDownAgainInTheReadAfter) {
  const std::unique_ptr<KeyboardDevice> device = keyboardOfActiveWindow();
  ASSERT_NE(device, nullptr);
  std::uint8_t state[256];
  ASSERT_EQ(device->getDeviceState(256, state), okResult);
  // The first press seen held by a read, or tapped and only latched for it.
  for (const bool heldAtTheRead : {true, false}) {
    SCOPED_TRACE(heldAtTheRead ? "held at the read" : "tapped before the read");
    ReleaseWatch release;
    if (heldAtTheRead) {
      x.keyDown(XK_Return);
    } else {
      x.tap(XK_Return);
    }
    ASSERT_TRUE(waitUntil([&] {
      pumpMessages();
      return heldAtTheRead || release.count == 1;
    }));
    ASSERT_TRUE(waitUntil([&] {
      pumpMessages();
      return device->getDeviceState(256, state) == okResult && state[0x1C] == 0x80;
    })) << "Enter did not arrive";
    // Up, down again and up, all before the next read: a second press. Not in the same
    // millisecond, which SDL takes for the key's own repeat.
    if (heldAtTheRead) {
      x.keyUp(XK_Return);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    x.tap(XK_Return);
    ASSERT_TRUE(waitUntil([&] {
      pumpMessages();
      return release.count == 2;
    })) << release.count
        << " releases";
    std::uint8_t reads[3] = {};
    for (std::uint8_t& read : reads) {
      ASSERT_EQ(device->getDeviceState(256, state), okResult);
      read = state[0x1C];
    }
    // Up in the first read, so that the second shows a new press, and up again after it.
    EXPECT_EQ(reads[0], 0);
    EXPECT_EQ(reads[1], 0x80) << "the second press was lost";
    EXPECT_EQ(reads[2], 0);
  }
}

// The keys the program reads, by X key symbol, and the key codes they must arrive as.
struct KeyCase {
  KeySym key;
  std::uint8_t code;
};

TEST_F(SdlShellTest, EveryKeyThatTheProgramReadsArrivesAtItsKeyCode) {
  const KeyCase cases[] = {
      {XK_Escape, 0x01},      {XK_minus, 0x0C},    {XK_equal, 0x0D},  {XK_w, 0x11},
      {XK_t, 0x14},           {XK_Return, 0x1C},   {XK_a, 0x1E},      {XK_s, 0x1F},
      {XK_d, 0x20},           {XK_h, 0x23},        {XK_Alt_L, 0x38},  {XK_space, 0x39},
      {XK_KP_Subtract, 0x4A}, {XK_KP_Add, 0x4E},   {XK_Alt_R, 0xB8},  {XK_Up, 0xC8},
      {XK_Left, 0xCB},        {XK_Right, 0xCD},    {XK_Down, 0xD0},   {XK_F1, 0x3B},
      {XK_Control_L, 0x1D},   {XK_KP_Enter, 0x9C}, {XK_Delete, 0xD3}, {XK_1, 0x02},
  };
  const std::unique_ptr<KeyboardDevice> device = keyboardOfActiveWindow();
  ASSERT_NE(device, nullptr);

  std::uint8_t state[256];
  const auto readState = [&] {
    WindowMessage next;
    while (system.peekMessage(next)) {
      system.dispatchMessage(next);
    }
    return device->getDeviceState(256, state) == okResult;
  };
  for (const KeyCase& keyCase : cases) {
    x.keyDown(keyCase.key);
    EXPECT_TRUE(waitUntil([&] { return readState() && state[keyCase.code] == 0x80; }))
        << "keysym " << keyCase.key << " did not arrive at code " << int{keyCase.code};
    int downCount = 0;
    for (const std::uint8_t byte : state) {
      downCount += byte == 0x80 ? 1 : 0;
    }
    EXPECT_EQ(downCount, 1) << "keysym " << keyCase.key;
    x.keyUp(keyCase.key);
    EXPECT_TRUE(waitUntil([&] { return readState() && state[keyCase.code] == 0; }));
  }
}

TEST_F(SdlShellTest, ClosingDestroysTheWindowAndEndsTheLoopWithCodeZero) {
  const WindowHandle window = createCentredWindow();
  ASSERT_NE(window, nullptr);
  system.showWindow(window, showNormal);
  const Window xWindow = xWindowOf(window);
  ASSERT_TRUE(waitUntil([&] { return x.findWindow("Rollwisp").has_value(); }));

  ASSERT_TRUE(system.postMessage(window, messageClose, 0, 0));
  bool quit = false;
  std::uintptr_t exitCode = 99;
  ASSERT_TRUE(waitUntil([&] {
    WindowMessage next;
    while (!quit && system.peekMessage(next)) {
      if (next.message == messageQuit) {
        quit = true;
        exitCode = next.wParam;
      } else {
        system.dispatchMessage(next);
      }
    }
    return quit;
  }));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_TRUE(std::any_of(received.begin(), received.end(),
                          [](const WindowMessage& m) { return m.message == messageDestroy; }));
  EXPECT_TRUE(waitUntil([&] {
    XWindowAttributes attributes;
    return XGetWindowAttributes(x.get(), xWindow, &attributes) != 0 &&
           attributes.map_state != IsViewable;
  }));
  // A destroyed window takes no more messages.
  EXPECT_FALSE(system.postMessage(window, messageClose, 0, 0));
}

TEST_F(SdlShellTest, ErrorBoxShowsTheTextAndWritesItToStandardError) {
  std::atomic<bool> returned{false};
  // Opened here, before the box: SDL forks a child to show it, and a fork while the helper
  // thread sits inside XOpenDisplay leaves Xlib's global lock held in the child forever.
  XDisplay hands;
  std::atomic<bool> pressed{false};
  std::thread person([&returned, &hands, &pressed] {
    // Once the box is there with the focus, one press of Return (the box acts on the key going
    // up): a press the box lost leaves it open, and the test fails.
    std::optional<Window> box;
    if (waitUntil(
            [&] { return returned.load() || (box = hands.findWindow("Error")).has_value(); }) &&
        box) {
      hands.focus(*box);
      if (waitUntil([&] { return hands.focusedWindow() == *box; })) {
        hands.tap(XK_Return);
        pressed = true;
      }
    }
  });
  testing::internal::CaptureStderr();
  const int result =
      system.messageBox(nullptr, "Direct3D initialization failed!", "Error", messageBoxIconError);
  returned = true;
  EXPECT_TRUE(pressed.load()) << "the box closed before it was pressed, or never took the focus";
  const std::string errorOutput = testing::internal::GetCapturedStderr();
  person.join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(errorOutput, "Direct3D initialization failed!\n");
}

TEST_F(SdlShellTest, ProcessServicesReportWithoutPinning) {
  std::uintptr_t processMask = 0;
  std::uintptr_t systemMask = 0;
  ASSERT_TRUE(system.processAffinityMask(processMask, systemMask));
  EXPECT_NE(processMask, 0u);
  EXPECT_EQ(processMask & ~systemMask, 0u);

  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof(before), &before), 0);
  system.setThreadAffinityMask(processMask & (~processMask + 1));
  cpu_set_t after;
  ASSERT_EQ(sched_getaffinity(0, sizeof(after), &after), 0);
  EXPECT_TRUE(CPU_EQUAL(&before, &after));

  EXPECT_EQ(system.version() & 0xFFFFu, 0x0106u);
  // SDL finds no physical size for Xvfb's screen, so the density is the Windows default.
  float sdlDpi = 0.0f;
  ASSERT_NE(SDL_GetDisplayDPI(0, nullptr, nullptr, &sdlDpi), 0);
  EXPECT_EQ(system.screenDpiY(), 96);
}

TEST_F(SdlShellTest, UnknownClassCreatesNoWindow) {
  EXPECT_EQ(
      system.createWindow(mainExStyle, "NoSuchClass", "Rollwisp", mainStyle, 0, 0, 0, 0, nullptr),
      nullptr);
  EXPECT_TRUE(system.unregisterClass(className, nullptr));
  EXPECT_EQ(system.createWindow(mainExStyle, className, "Rollwisp", mainStyle, 0, 0, 0, 0, nullptr),
            nullptr);
}

}  // namespace
}  // namespace rollwisp::e2e
