#pragma once
// The text block over the top-left corner of the scene: the keys while the help is shown,
// otherwise the frame rate, the device's figures and the spring settings.

#include <array>
#include <cstddef>
#include <string_view>

namespace rollwisp {

class Overlay {
 public:
  // Room for the longer block, the help, and for the status with every number at its widest.
  static constexpr std::size_t capacity = 1024;

  // The block as it reads now: lines separated by single line feeds, none after the last.
  // Written into storage that every call reuses, NUL-terminated; valid until the next call.
  std::string_view text();

  // Draws text() with overlayFont; called inside the scene.
  void draw();

 private:
  std::array<char, capacity> storage_{};
};

// The one overlay.
extern Overlay overlay;

}  // namespace rollwisp
