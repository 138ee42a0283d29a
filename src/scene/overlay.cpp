#include "scene/overlay.hpp"

#include <cstdint>
#include <iomanip>
#include <sstream>

#include "base/window_state.hpp"
#include "camera/chase_camera.hpp"
#include "gfx/device.hpp"
#include "motion/frame_timer.hpp"
#include "scene/view_options.hpp"

namespace rollwisp {

namespace {

// Top-left aligned with tabs expanded (DT_EXPANDTABS, DT_TOP and DT_LEFT being 0).
constexpr std::uint32_t overlayFormat = textExpandTabs;
constexpr std::uint32_t overlayColor = 0xFFFFFF00u;  // opaque yellow
constexpr std::int32_t overlayLeftMargin = 4;
constexpr std::int32_t overlayTopMargin = 2;

void writeHelp(std::ostringstream& text) {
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

void writeStatus(std::ostringstream& text) {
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

std::string overlayText() {
  std::ostringstream text;
  // Constants always with two decimals; integers are unaffected.
  text << std::fixed << std::setprecision(2);
  if (showHelp) {
    writeHelp(text);
  } else {
    writeStatus(text);
  }
  return text.str();
}

void drawOverlay() {
  const std::string text = overlayText();
  Rect overlayRect;
  windowSystem().clientRect(mainWindow, overlayRect);
  overlayRect.left += overlayLeftMargin;
  overlayRect.top += overlayTopMargin;
  overlayFont->drawText(text.c_str(), -1, overlayRect, overlayFormat, overlayColor);
}

}  // namespace rollwisp
