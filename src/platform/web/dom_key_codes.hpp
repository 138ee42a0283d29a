#pragma once
// The DirectInput key code of a physical key as the browser names it in KeyboardEvent.code
// ("KeyW", "ArrowUp", "NumpadAdd", ...). The code names the key's place on the keyboard, not
// the character it types, which is what a DirectInput code names too: W is 0x11 whatever the
// keyboard layout.

#include <string_view>

#include "input/key_codes.hpp"

namespace rollwisp::web {

// noKeyCode for a name the table does not hold (an empty or unknown code).
KeyCode keyCodeOfDomCode(std::string_view code);

}  // namespace rollwisp::web
