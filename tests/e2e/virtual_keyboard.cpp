// A keyboard for a Wayland compositor that has none (a headless one): it joins the compositor's
// seat through the virtual keyboard protocol with the XKB keymap of a real layout and presses
// the keys it is told, as a person's keyboard would.
//
//   rollwisp_virtual_keyboard LAYOUT
//
// With WAYLAND_DISPLAY naming the compositor. It writes "ready" once the compositor has the
// keyboard, then reads lines "down CODE" and "up CODE" (evdev key codes) from standard input and
// answers each with "ok" once the compositor has received it. End of input ends it.

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace {

struct Globals {
  wl_seat* seat = nullptr;
  zwp_virtual_keyboard_manager_v1* manager = nullptr;
};

void announce(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
  auto& globals = *static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals.seat == nullptr) {
    globals.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    globals.manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  }
}

void withdraw(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener registryListener{announce, withdraw};

// The keymap's text in a file the compositor can map, its terminating zero included.
int keymapFile(const std::string& text) {
  const int fd = memfd_create("rollwisp-keymap", MFD_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  const std::size_t size = text.size() + 1;
  if (write(fd, text.c_str(), size) != static_cast<ssize_t>(size)) {
    close(fd);
    return -1;
  }
  return fd;
}

std::uint32_t milliseconds() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " LAYOUT\n";
    return 2;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::cerr << "no Wayland display\n";
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registryListener, &globals);
  wl_display_roundtrip(display);
  if (globals.seat == nullptr || globals.manager == nullptr) {
    std::cerr << "the compositor offers no seat or no virtual keyboards\n";
    return 1;
  }

  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const xkb_rule_names names{"evdev", "pc105", argv[1], "", ""};
  xkb_keymap* keymap = context != nullptr
                           ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
                           : nullptr;
  if (keymap == nullptr) {
    std::cerr << "no XKB keymap for the layout " << argv[1] << "\n";
    return 1;
  }
  char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  const std::string keymapText = text;
  std::free(text);
  const int fd = keymapFile(keymapText);
  if (fd < 0) {
    std::cerr << "cannot hand the keymap over\n";
    return 1;
  }
  xkb_state* state = xkb_state_new(keymap);

  zwp_virtual_keyboard_v1* keyboard =
      zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.manager, globals.seat);
  zwp_virtual_keyboard_v1_keymap(keyboard, XKB_KEYMAP_FORMAT_TEXT_V1, fd,
                                 static_cast<std::uint32_t>(keymapText.size() + 1));
  close(fd);
  if (wl_display_roundtrip(display) < 0) {
    std::cerr << "the compositor refused the keyboard\n";
    return 1;
  }
  std::cout << "ready" << std::endl;

  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string action;
    std::uint32_t code = 0;
    if (!(words >> action >> code) || (action != "down" && action != "up")) {
      std::cout << "? " << line << std::endl;
      continue;
    }
    const bool down = action == "down";
    zwp_virtual_keyboard_v1_key(
        keyboard, milliseconds(), code,
        down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    // XKB numbers keys 8 above evdev. The modifiers follow, as a keyboard reports them.
    xkb_state_update_key(state, code + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    zwp_virtual_keyboard_v1_modifiers(
        keyboard, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
        xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
        xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
        xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
    if (wl_display_roundtrip(display) < 0) {
      std::cerr << "the compositor went away\n";
      return 1;
    }
    std::cout << "ok" << std::endl;
  }
  zwp_virtual_keyboard_v1_destroy(keyboard);
  wl_display_roundtrip(display);
  xkb_state_unref(state);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  wl_display_disconnect(display);
  return 0;
}
