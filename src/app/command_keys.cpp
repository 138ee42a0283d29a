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

// The key that types the character, unless the layout puts it on one of the other spring
// command's keys, which would then change the constant both ways at once.
KeyCode typedKeyOutside(char character, KeyCode taken, KeyCode alsoTaken) {
  const KeyCode key = KeyInput::keyTyping(character);
  return key == taken || key == alsoTaken ? noKeyCode : key;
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
  // By position, as the help text names them, and by what the keys type on the user's layout.
  const KeyCode typedPlus = typedKeyOutside('+', keyMinus, keyPadMinus);
  const KeyCode typedMinus = typedKeyOutside('-', keyEquals, keyPadPlus);
  if (keys.wasPressed(keyEquals) || keys.wasPressed(keyPadPlus) || keys.wasPressed(typedPlus)) {
    float k = camera.springConstant + springStep;
    if (k > stiffestSpring) {
      k = stiffestSpring;
    }
    setSpringConstant(k);
  }
  if (keys.wasPressed(keyMinus) || keys.wasPressed(keyPadMinus) || keys.wasPressed(typedMinus)) {
    float k = camera.springConstant - springStep;
    if (k < softestSpring) {
      k = softestSpring;
    }
    setSpringConstant(k);
  }
}

}  // namespace rollwisp
