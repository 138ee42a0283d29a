#pragma once
// A pad's state as key states: the stick and the d-pad hold the driving keys W, S, A and D, the
// buttons hold the command keys.

#include <cstdint>

#include "input/gamepad_source.hpp"

namespace rollwisp {

// The stick's travel, as a fraction of full travel, within which it holds no key: a stick at
// rest seldom reads exactly zero.
inline constexpr float padDeadZone = 0.25f;

// Sets bit 7 in the 256 key bytes of each key the pad holds and leaves every other bit as it is,
// so a key is down when the keyboard or the pad holds it. A pad that is not connected holds none.
void mergePadKeys(const PadState& pad, std::uint8_t* keys);

}  // namespace rollwisp
