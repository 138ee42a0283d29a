#pragma once
// Whether a window manager looks after a window's screen. Without one, nobody honours the
// desktop's full-screen state or adds a frame, and the program places its window itself.

struct SDL_Window;

namespace rollwisp::sdl {

// True when an EWMH window manager runs on the window's X screen, and on video systems other
// than X11, whose compositors always manage windows.
bool windowManagerRuns(SDL_Window* window);

}  // namespace rollwisp::sdl
