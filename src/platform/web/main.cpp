// The program in the browser: builds the four platform services on the page and runs the
// portable program on them. Its message loop hands the browser its turn once per pass (Asyncify
// unwinds and rewinds the stack around it), so the page never blocks between frames.

#include "app/platform.hpp"
#include "page.hpp"
#include "web_clock.hpp"
#include "web_graphics_platform.hpp"
#include "web_keyboard.hpp"
#include "web_window_system.hpp"
#include "win32_shape/key_latch.hpp"

namespace {

// The instance handle only has to be a distinct, non-empty value in this backend.
char instanceTag;

}  // namespace

int main() {
  const auto instance = reinterpret_cast<rollwisp::InstanceHandle>(&instanceTag);
  int exitCode = 0;
  {
    // The window system latches the page's key events; the keyboard reads them there.
    rollwisp::win32_shape::KeyLatch keys;
    rollwisp::web::WebWindowSystem window(keys);
    rollwisp::web::WebGraphicsPlatform graphics;
    rollwisp::web::WebKeyboardSource keyboard(instance, keys, window);
    rollwisp::web::WebClock clock;
    const rollwisp::Platform platform{window, graphics, keyboard, clock};
    exitCode = rollwisp::winMain(platform, instance, rollwisp::showNormal);
  }
  // A start-up that failed has shown its message in the error panel.
  if (exitCode == 0) {
    rollwisp::web::showEnded();
  }
  return exitCode;
}
