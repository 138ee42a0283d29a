/*
 * Answers the seat question over a short-lived connection of its own, which needs no SDL window,
 * and the lost-connection question on the display SDL holds for a window.
 */
#include "wayland_desktop.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace rollwisp::sdl {

namespace {

void noteGlobal(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
  if (std::strcmp(interface, wl_seat_interface.name) == 0) {
    *static_cast<bool*>(data) = true;
  }
}

// libwayland aborts on an event whose listener entry is null, so removals need a function too.
void ignoreRemoval(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener globals{noteGlobal, ignoreRemoval};

}  // namespace

WaylandSeat waylandSeat() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    return WaylandSeat::noCompositor;
  }
  bool seat = false;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &globals, &seat);
  // One round trip brings every global the compositor has at this moment.
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  // After a failed round trip a false seat proves nothing, so it is not reported as missing.
  if (!answered) {
    return WaylandSeat::noCompositor;
  }
  return seat ? WaylandSeat::offered : WaylandSeat::missing;
}

bool waylandConnectionLost(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  SDL_SysWMinfo info;
  // SDL reads this version to know the structure's layout, so it is set before the call.
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_WAYLAND || info.info.wl.display == nullptr) {
    return false;
  }
  // A compositor that has gone closes the socket; the display then keeps the error.
  if (wl_display_get_error(info.info.wl.display) != 0) {
    return true;
  }
  // EAGAIN only means the socket's buffer is full, as with a slow compositor; another write error
  // counts as lost.
  return wl_display_flush(info.info.wl.display) < 0 && errno != EAGAIN;
#else
  (void)window;
  return false;
#endif
}

}  // namespace rollwisp::sdl
