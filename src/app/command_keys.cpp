#include "app/command_keys.hpp"

#include <cmath>

#include "app/display_mode.hpp"
#include "base/window_state.hpp"
#include "camera/chase_camera.hpp"
#include "input/key_input.hpp"
#include "scene/view_options.hpp"

namespace rollwisp {

namespace {

constexpr float springStep = 0.1f;
constexpr float stiffestSpring = 100.0f;
constexpr float softestSpring = 1.0f;

// Critical damping for a unit mass, so the eye settles without swinging past its place.
void setSpringConstant(float k) {
  camera.springConstant = k;
  camera.dampingConstant = 2.0f * std::sqrt(k);
}

}  // namespace

void handleCommandKeys() {
  const KeyInput& keys = KeyInput::instance();

  // Only queued: the frame goes on and the loop dispatches the close later.
  if (keys.wasPressed(keyEscape)) {
    windowSystem().postMessage(mainWindow, messageClose, 0, 0);
  }
  if ((keys.isDown(keyLeftAlt) || keys.isDown(keyRightAlt)) && keys.wasPressed(keyReturn)) {
    switchDisplayMode();
  }
  if (keys.wasPressed(keyH)) {
    showHelp = !showHelp;
  }
  if (keys.wasPressed(keyT)) {
    texturesOff = !texturesOff;
  }
  if (keys.wasPressed(keyG)) {
    showLagGraph = !showLagGraph;
  }
  if (keys.wasPressed(keySpace)) {
    camera.springEnabled = !camera.springEnabled;
  }
  if (keys.wasPressed(keyEquals) || keys.wasPressed(keyPadPlus)) {
    float k = camera.springConstant + springStep;
    if (k > stiffestSpring) {
      k = stiffestSpring;
    }
    setSpringConstant(k);
  }
  if (keys.wasPressed(keyMinus) || keys.wasPressed(keyPadMinus)) {
    float k = camera.springConstant - springStep;
    if (k < softestSpring) {
      k = softestSpring;
    }
    setSpringConstant(k);
  }
}

}  // namespace rollwisp
