#pragma once
// The keyboard: one snapshot of all 256 key states per poll and the snapshot before it.

#include <cstdint>
#include <memory>

#include "input/key_codes.hpp"
#include "input/keyboard_source.hpp"

namespace rollwisp {

class KeyInput {
 public:
  // The one keyboard, made on first use; destroy() runs at process exit.
  static KeyInput& instance();
  // The platform keyboard that create() uses; set before the first poll.
  static void setSource(KeyboardSource* source);
  // For tests only: releases the device, zeroes both snapshots, points current and previous back
  // at their first buffers and clears the source, as at program start.
  static void resetForTests();

  // Creates and acquires the keyboard device; true on success.
  bool create();
  // Releases the device and the input object, whichever exist.
  void destroy();
  // Takes a new snapshot; called once per frame.
  void poll();
  bool isDown(KeyCode key) const;
  // Down now and up in the snapshot before.
  bool wasPressed(KeyCode key) const;
  // The key that types the character on the user's layout, which need not be where the key
  // codes put it (a German keyboard's + is right of its P); noKeyCode when none does.
  static KeyCode keyTyping(char character);

  std::unique_ptr<InputSystem> directInput;
  std::unique_ptr<KeyboardDevice> keyboardDevice;
  std::uint8_t* current = buffers[0];
  std::uint8_t* previous = buffers[1];
  std::uint8_t buffers[2][256] = {};
};

}  // namespace rollwisp
