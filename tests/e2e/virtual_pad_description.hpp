#pragma once
// The joysticks the virtual pad library attaches, as SDL's virtual joystick API describes them.

#include <SDL.h>

#include "virtual_pad.hpp"

namespace rollwisp::e2e::virtual_pad {

// What the library attaches: a game controller that SDL's mapping knows, or a joystick that no
// mapping knows.
inline SDL_VirtualJoystickDesc description(bool controller) {
  SDL_VirtualJoystickDesc description{};
  description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  description.type = static_cast<Uint16>(controller ? SDL_JOYSTICK_TYPE_GAMECONTROLLER
                                                    : SDL_JOYSTICK_TYPE_UNKNOWN);
  description.naxes = axisCount;
  description.nbuttons = buttonCount;
  description.vendor_id = vendor;
  description.product_id = controller ? controllerProduct : unknownProduct;
  description.name = controller ? controllerName : unknownName;
  return description;
}

}  // namespace rollwisp::e2e::virtual_pad
