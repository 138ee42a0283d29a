#pragma once
// What the virtual pad library (virtual_pad.cpp, preloaded into the program) and the tests that
// work it share: the joysticks it makes, and the buttons and axes of SDL's mapping of a virtual
// game controller, which numbers them in SDL's own order.

#include <cstdint>

namespace rollwisp::e2e::virtual_pad {

inline constexpr std::uint16_t vendor = 0x1209;
inline constexpr std::uint16_t controllerProduct = 0x0001;
inline constexpr std::uint16_t unknownProduct = 0x7A11;
inline constexpr const char* controllerName = "Virtual Pad";
inline constexpr const char* unknownName = "Unknown Stick";

inline constexpr int buttonA = 0;
inline constexpr int buttonB = 1;
inline constexpr int buttonX = 2;
inline constexpr int buttonY = 3;
inline constexpr int buttonStart = 6;
inline constexpr int buttonLeftShoulder = 9;
inline constexpr int buttonRightShoulder = 10;
inline constexpr int buttonDpadUp = 11;
inline constexpr int buttonCount = 15;
inline constexpr int axisLeftX = 0;
inline constexpr int axisLeftY = 1;
inline constexpr int axisCount = 6;

}  // namespace rollwisp::e2e::virtual_pad
