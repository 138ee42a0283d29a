#pragma once
// SDL draws its message box on X in a child process of its own (and runs zenity for it on
// Wayland). The program waits for that child, but a program that is killed cannot end it: the
// box would stay on the screen with nobody behind it. While a BoxLifetime lives, every process
// forked from this thread is ended by the kernel as soon as the program is gone.

namespace rollwisp::sdl {

class BoxLifetime {
 public:
  BoxLifetime();
  ~BoxLifetime();
  BoxLifetime(const BoxLifetime&) = delete;
  BoxLifetime& operator=(const BoxLifetime&) = delete;
};

}  // namespace rollwisp::sdl
