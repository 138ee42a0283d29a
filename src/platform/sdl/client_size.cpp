#include "client_size.hpp"

#include <SDL.h>

namespace rollwisp::sdl {

namespace {

constexpr char dataName[] = "rollwisp.clientSize";

}  // namespace

void keepClientSize(SDL_Window* window, const ClientSize* size) {
  // SDL keeps the pointer only; the window system owns what it points to.
  SDL_SetWindowData(window, dataName, const_cast<ClientSize*>(size));
}

const ClientSize* keptClientSize(SDL_Window* window) {
  return static_cast<const ClientSize*>(SDL_GetWindowData(window, dataName));
}

}  // namespace rollwisp::sdl
