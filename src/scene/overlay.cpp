#include "scene/overlay.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "base/window_state.hpp"
#include "camera/chase_camera.hpp"
#include "gfx/device.hpp"
#include "motion/frame_timer.hpp"
#include "scene/view_options.hpp"

namespace rollwisp {

Overlay overlay;

namespace {

// Top-left aligned with tabs expanded (DT_EXPANDTABS, DT_TOP and DT_LEFT being 0).
constexpr std::uint32_t overlayFormat = textExpandTabs;
constexpr std::uint32_t overlayColor = 0xFFFFFF00u;  // opaque yellow
constexpr std::int32_t overlayLeftMargin = 4;
constexpr std::int32_t overlayTopMargin = 2;

// Writes the text in place, into storage made once, so that a frame allocates nothing. Numbers
// read as a standard stream writes them: integers in plain decimal, the constants in fixed
// notation with two decimals.
class TextWriter {
 public:
  // The last byte of storage is kept for the NUL.
  explicit TextWriter(std::array<char, Overlay::capacity>& storage)
      : begin_(storage.data()), next_(begin_), end_(begin_ + storage.size() - 1) {}

  TextWriter& operator<<(std::string_view text) {
    const std::size_t room = std::min(text.size(), static_cast<std::size_t>(end_ - next_));
    next_ = std::copy_n(text.data(), room, next_);
    return *this;
  }
  TextWriter& operator<<(std::int32_t value) { return number(value); }
  TextWriter& operator<<(std::uint32_t value) { return number(value); }
  // As a stream's fixed notation writes it, which is printf's: not every standard library has
  // the floating-point to_chars (Emscripten's has not).
  TextWriter& operator<<(float value) {
    // Room for the widest float in fixed notation: 39 digits, sign, point and two decimals.
    std::array<char, 48> digits{};
    const int written =
        std::snprintf(digits.data(), digits.size(), "%.2f", static_cast<double>(value));
    // A number that does not fit is left out whole, as a number of the other kinds is.
    if (written > 0 && static_cast<std::size_t>(written) < digits.size() &&
        static_cast<std::size_t>(written) <= static_cast<std::size_t>(end_ - next_)) {
      next_ = std::copy_n(digits.data(), written, next_);
    }
    return *this;
  }

  // Ends the text with its NUL and gives it without.
  std::string_view finish() {
    *next_ = '\0';
    return {begin_, static_cast<std::size_t>(next_ - begin_)};
  }

 private:
  template <typename Integer>
  TextWriter& number(Integer value) {
    const std::to_chars_result written = std::to_chars(next_, end_, value);
    next_ = written.ec == std::errc{} ? written.ptr : next_;
    return *this;
  }

  char* begin_;
  char* next_;
  char* end_;
};

void writeHelp(TextWriter& text) {
  text << "Press W or UP to roll the ball forwards\n"
       << "Press S or DOWN to roll the ball backwards\n"
       << "Press D or RIGHT to turn the ball to the right\n"
       << "Press A or LEFT to turn the ball to the left\n"
       << "\n"
       << "Press T to toggle color map textures on and off\n"
       << "Press SPACE to enable and disable the camera's spring system\n"
       << "Press + and - to change the camera's spring constant\n"
       << "Press G to show and hide the camera's lag graph\n"
       << "Press ALT and ENTER to toggle full screen\n"
       << "Press ESC to exit\n"
       << "\n"
       << "Press H to hide help";
}

void writeStatus(TextWriter& text) {
  text << "FPS: " << framesPerSecond << "\n"
       << "Multisample anti-aliasing: " << msaaSamples << "x\n"
       << "Anisotropic filtering: " << maxAnisotropy << "x\n"
       << "\n"
       << "Camera\n"
       << "  Spring " << (camera.springEnabled ? "enabled" : "disabled") << "\n"
       << "  Spring constant: " << camera.springConstant << "\n"
       << "  Damping constant: " << camera.dampingConstant << "\n"
       << "\n"
       << "Press H to display help";
}

}  // namespace

std::string_view Overlay::text() {
  TextWriter writer(storage_);
  if (showHelp) {
    writeHelp(writer);
  } else {
    writeStatus(writer);
  }
  return writer.finish();
}

void Overlay::draw() {
  const std::string_view block = text();
  Rect overlayRect;
  windowSystem().clientRect(mainWindow, overlayRect);
  overlayRect.left += overlayLeftMargin;
  overlayRect.top += overlayTopMargin;
  overlayFont->drawText(block.data(), -1, overlayRect, overlayFormat, overlayColor);
}

}  // namespace rollwisp
