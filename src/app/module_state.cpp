#include "app/module_state.hpp"

#include "app/command_keys.hpp"
#include "app/display_mode.hpp"
#include "app/main_window.hpp"
#include "camera/chase_camera.hpp"
#include "gfx/device.hpp"
#include "input/key_input.hpp"
#include "motion/frame_timer.hpp"
#include "motion/rolling_body.hpp"
#include "scene/content.hpp"

namespace rollwisp {

void resetModuleState() {
  // Objects made on the device go before it.
  resetContentState();
  resetDeviceState();
  resetMainWindowState();
  resetDisplayModeState();
  resetCommandKeysState();
  resetFrameTimer();
  KeyInput::resetForTests();
  ball = RollingBody{};
  camera = ChaseCamera{};
}

}  // namespace rollwisp
