// The program on a desktop without a screen: builds the four platform services and runs the
// portable program on them until standard input ends. It loads and checks the content as the
// other backends do and steps every frame, drawing nothing; docs/backends.md takes it as the
// template of a backend.

#include "app/platform.hpp"
#include "null_clock.hpp"
#include "null_graphics_platform.hpp"
#include "null_keyboard.hpp"
#include "null_window_system.hpp"
#include "win32_shape/key_latch.hpp"

namespace {

// The screen this desktop pretends to have.
constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;

// The instance handle only has to be a distinct, non-empty value in this backend.
char instanceTag;

}  // namespace

int main() {
  const auto instance = reinterpret_cast<rollwisp::InstanceHandle>(&instanceTag);
  // The window system feeds the keys it gets into the latch; the keyboard reads them there.
  rollwisp::win32_shape::KeyLatch keys;
  rollwisp::null::NullWindowSystem window(keys, screenWidth, screenHeight);
  rollwisp::null::NullGraphicsPlatform graphics(window);
  rollwisp::null::NullKeyboardSource keyboard(instance, keys, window);
  rollwisp::null::NullClock clock;
  const rollwisp::Platform platform{window, graphics, keyboard, clock};
  return rollwisp::winMain(platform, instance, rollwisp::showNormal);
}
