// Keys through KDE's fake input protocol (org_kde_kwin_fake_input), which KWin offers to the
// clients it trusts: with WAYLAND_DISPLAY naming the compositor, it writes "ready" once the
// compositor has taken its request to send input, then reads lines "down CODE" and "up CODE"
// (evdev key codes) from standard input and answers each with "ok" once the compositor has
// received it. End of input ends it.

#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fake-input-client-protocol.h"

namespace {

void announce(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
    *static_cast<org_kde_kwin_fake_input**>(data) = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
  }
}

void withdraw(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener registryListener{announce, withdraw};

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no Wayland compositor to connect to\n");
    return 1;
  }
  org_kde_kwin_fake_input* input = nullptr;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registryListener, &input);
  if (wl_display_roundtrip(display) < 0 || input == nullptr) {
    std::fprintf(stderr, "the compositor offers no fake input of version 4\n");
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(input, "Rollwisp tests", "pressing keys for the tests");
  if (wl_display_roundtrip(display) < 0) {
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);

  char line[64];
  while (std::fgets(line, sizeof(line), stdin) != nullptr) {
    char action[8] = {};
    unsigned code = 0;
    if (std::sscanf(line, "%7s %u", action, &code) != 2 ||
        (std::strcmp(action, "down") != 0 && std::strcmp(action, "up") != 0)) {
      std::printf("bad\n");
      std::fflush(stdout);
      continue;
    }
    org_kde_kwin_fake_input_keyboard_key(input, code, std::strcmp(action, "down") == 0 ? 1 : 0);
    std::printf(wl_display_roundtrip(display) >= 0 ? "ok\n" : "failed\n");
    std::fflush(stdout);
  }
  org_kde_kwin_fake_input_destroy(input);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return 0;
}
