/*
 * Puts the program's global state back to its start values by running the modules' own resets in
 * turn.
 */
#include "app/module_state.hpp"

#include "app/display_mode.hpp"
#include "app/main_window.hpp"
#include "base/window_state.hpp"
#include "camera/chase_camera.hpp"
#include "gfx/device.hpp"
#include "input/key_input.hpp"
#include "motion/frame_timer.hpp"
#include "motion/rolling_body.hpp"
#include "scene/content.hpp"
#include "scene/lag_graph.hpp"
#include "scene/view_options.hpp"

namespace rollwisp {

void resetModuleState() {
  // Objects made on the device go before it.
  resetContentState();
  resetDeviceState();
  resetMainWindowState();
  resetWindowState();
  resetDisplayModeState();
  resetViewOptions();
  resetFrameTimer();
  KeyInput::resetForTests();
  // These three are plain objects, so a default-built one is assigned over whatever the last run
  // left behind.
  ball = RollingBody{};
  camera = ChaseCamera{};
  lagGraph = LagGraph{};
}

}  // namespace rollwisp
