#pragma once
// The size a window really has, kept with its SDL window while SDL's own is not to be trusted,
// for the OpenGL context that draws into it. Asking for full screen on X, SDL takes the monitor's
// size for the window's at once, whether the window manager gives it or not; until the window
// system knows, it keeps the size it found on the X server here, and the picture is drawn for
// that.

#include <cstdint>

struct SDL_Window;

namespace rollwisp::sdl {

struct ClientSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Keeps size, which must live until it is kept no more, as the window's; null for none.
void keepClientSize(SDL_Window* window, const ClientSize* size);
// The size kept for the window, or null when SDL's own holds.
const ClientSize* keptClientSize(SDL_Window* window);

}  // namespace rollwisp::sdl
