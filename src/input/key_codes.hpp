/*
 * Names one-byte keyboard scan codes; KeyInput uses such a code directly as an index into its
 * 256-byte key state, so no value can fall outside it.
 */
#pragma once
// DirectInput key codes of the keys the program reads.

#include <cstdint>

namespace rollwisp {

using KeyCode = std::uint8_t;

inline constexpr KeyCode keyEscape = 0x01;
inline constexpr KeyCode keyMinus = 0x0C;
inline constexpr KeyCode keyEquals = 0x0D;
inline constexpr KeyCode keyW = 0x11;
inline constexpr KeyCode keyT = 0x14;
inline constexpr KeyCode keyReturn = 0x1C;
inline constexpr KeyCode keyA = 0x1E;
inline constexpr KeyCode keyS = 0x1F;
inline constexpr KeyCode keyD = 0x20;
inline constexpr KeyCode keyG = 0x22;
inline constexpr KeyCode keyH = 0x23;
inline constexpr KeyCode keyLeftAlt = 0x38;
inline constexpr KeyCode keySpace = 0x39;
inline constexpr KeyCode keyPadMinus = 0x4A;
inline constexpr KeyCode keyPadPlus = 0x4E;
// This is the left Alt code plus 0x80 (0x38 + 0x80 = 0xB8), so code accepting either Alt key must
// test both.
inline constexpr KeyCode keyRightAlt = 0xB8;
inline constexpr KeyCode keyUp = 0xC8;
inline constexpr KeyCode keyLeft = 0xCB;
inline constexpr KeyCode keyRight = 0xCD;
inline constexpr KeyCode keyDown = 0xD0;

}  // namespace rollwisp
