#include "page.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rollwisp::web {

namespace {

// clang-format off
// Setting a canvas's size, even to the one it has, empties it.
EM_JS(void, jsSetCanvasResolution, (int width, int height), {
  const canvas = document.getElementById('canvas');
  if (canvas.width !== width) {
    canvas.width = width;
  }
  if (canvas.height !== height) {
    canvas.height = height;
  }
});

// The device pixels the canvas covers, as the layout has it now.
EM_JS(int, jsMeasureCanvas, (int height), {
  const ratio = window.devicePixelRatio || 1;
  const box = document.getElementById('canvas').getBoundingClientRect();
  return Math.round((height ? box.height : box.width) * ratio);
});

// Each size the browser lays the canvas out at from now on, in device pixels, is kept with a
// count and wakes the program. The browser's own count of device pixels is exact where it has
// one; it is taken where it agrees with the CSS size times the pixel ratio to the pixel (a
// browser emulating another pixel ratio, as DevTools does, counts the real screen's).
EM_JS(void, jsFollowCanvasLayout, (), {
  const canvas = document.getElementById('canvas');
  Module.rollwispLayout = {width: 0, height: 0, count: 0};
  const side = (css, exact) => {
    const scaled = css * (window.devicePixelRatio || 1);
    return exact !== undefined && Math.abs(exact - scaled) <= 1 ? exact : Math.round(scaled);
  };
  const observer = new ResizeObserver(entries => {
    const entry = entries[entries.length - 1];
    const exact = entry.devicePixelContentBoxSize ? entry.devicePixelContentBoxSize[0] : {};
    const layout = Module.rollwispLayout;
    layout.width = side(entry.contentRect.width, exact.inlineSize);
    layout.height = side(entry.contentRect.height, exact.blockSize);
    layout.count++;
    const wake = Module.rollwispWake;
    Module.rollwispWake = null;
    if (wake) {
      wake();
    }
  });
  try {
    observer.observe(canvas, {box: 'device-pixel-content-box'});
  } catch (error) {
    observer.observe(canvas);
  }
  Module.rollwispLayoutObserver = observer;
});

EM_JS(void, jsStopFollowingCanvasLayout, (), {
  if (Module.rollwispLayoutObserver) {
    Module.rollwispLayoutObserver.disconnect();
    Module.rollwispLayoutObserver = null;
  }
});

EM_JS(int, jsCanvasLayoutCount, (), {
  return Module.rollwispLayout ? Module.rollwispLayout.count : 0;
});

EM_JS(int, jsCanvasLayoutSide, (int height), {
  const layout = Module.rollwispLayout;
  return layout ? (height ? layout.height : layout.width) : 0;
});

// The page (page.js) shows the canvas in place of the loading bar.
EM_JS(void, jsShowCanvas, (int shown), {
  Module.page.showCanvas(shown !== 0);
});

EM_JS(void, jsShowEnded, (), {
  Module.page.ended();
});

EM_JS(int, jsPageHasFocus, (), {
  return document.hasFocus() ? 1 : 0;
});

// A refused request is a rejected promise; it is kept for the program to ask about, and not left
// unhandled, which the console would report as an error.
EM_JS(void, jsRequestFullScreen, (), {
  const canvas = document.getElementById('canvas');
  const refuse = () => { Module.rollwispFullScreenRefused = true; };
  if (!canvas.requestFullscreen) {
    // A browser without the full-screen call counts as a refusal, so the program learns of it in
    // the same way.
    refuse();
    return;
  }
  try {
    const request = canvas.requestFullscreen({navigationUI: 'hide'});
    // Some browsers return no promise here, so catch is attached only when there is one.
    if (request) {
      request.catch(refuse);
    }
  } catch (error) {
    refuse();
  }
});

// Reading the flag also clears it, so one refusal is reported by one call only.
EM_JS(int, jsFullScreenRefused, (), {
  const refused = Module.rollwispFullScreenRefused === true;
  Module.rollwispFullScreenRefused = false;
  return refused ? 1 : 0;
});

EM_JS(void, jsExitFullScreen, (), {
  if (document.fullscreenElement && document.exitFullscreen) {
    // A rejected exit is swallowed, as nothing waits for its outcome.
    document.exitFullscreen().catch(() => {});
  }
});

EM_JS(void, jsShowErrorPanel, (const char* caption, const char* text), {
  const message = UTF8ToString(text);
  Module.page.messageBox(UTF8ToString(caption), message);
  console.error(message);
});

EM_ASYNC_JS(void, jsWaitForAnimationFrame, (), {
  await new Promise(resolve => requestAnimationFrame(resolve));
});

// There is a single slot for the resolve function, so only one wait can be pending at a time; a
// second would overwrite the first and leave it unresolved.
EM_ASYNC_JS(void, jsWaitForWake, (), {
  await new Promise(resolve => { Module.rollwispWake = resolve; });
});

// Whichever comes first, the wake or the timer, ends the wait; resolving a settled promise again
// does nothing. The slot is emptied afterwards so that a timed-out wait does not leave its old
// resolve function behind.
EM_ASYNC_JS(void, jsWaitForWakeOrTimeout, (int milliseconds), {
  await new Promise(resolve => {
    Module.rollwispWake = resolve;
    setTimeout(resolve, milliseconds);
  });
  Module.rollwispWake = null;
});

// The slot is emptied before the call, so each wait is woken at most once. A wake with no wait
// pending has no effect and is not remembered.
EM_JS(void, jsWakeWaiter, (), {
  const wake = Module.rollwispWake;
  Module.rollwispWake = null;
  if (wake) {
    wake();
  }
});
// clang-format on

}  // namespace

// The browser reports CSS pixels, so 1280x720 at a ratio of 1.5 becomes 1920x1080.
PixelSize screenSize() {
  int width = 0;
  int height = 0;
  emscripten_get_screen_size(&width, &height);
  const double ratio = emscripten_get_device_pixel_ratio();
  return {static_cast<std::int32_t>(std::lround(width * ratio)),
          static_cast<std::int32_t>(std::lround(height * ratio))};
}

// A ratio of 1.25 gives 120.
std::int32_t screenDpi() {
  constexpr double cssDotsPerInch = 96.0;
  return static_cast<std::int32_t>(
      std::lround(cssDotsPerInch * emscripten_get_device_pixel_ratio()));
}

void setCanvasResolution(PixelSize size) {
  jsSetCanvasResolution(size.width, size.height);
}

PixelSize measureCanvas() {
  return {jsMeasureCanvas(0), jsMeasureCanvas(1)};
}

void followCanvasLayout() {
  jsFollowCanvasLayout();
}

void stopFollowingCanvasLayout() {
  jsStopFollowingCanvasLayout();
}

bool canvasLayoutChanged(std::uint32_t& seen, PixelSize& size) {
  const auto count = static_cast<std::uint32_t>(jsCanvasLayoutCount());
  if (count == seen) {
    return false;
  }
  seen = count;
  size = PixelSize{jsCanvasLayoutSide(0), jsCanvasLayoutSide(1)};
  return true;
}

void showCanvas(bool shown) {
  jsShowCanvas(shown ? 1 : 0);
}

bool pageHasFocus() {
  return jsPageHasFocus() != 0;
}

void requestFullScreen() {
  jsRequestFullScreen();
}

bool fullScreenRefused() {
  return jsFullScreenRefused() != 0;
}

void exitFullScreen() {
  jsExitFullScreen();
}

void showErrorPanel(const char* caption, const char* text) {
  jsShowErrorPanel(caption, text);
}

void showEnded() {
  jsShowEnded();
}

void waitForAnimationFrame() {
  jsWaitForAnimationFrame();
}

void waitForWake() {
  jsWaitForWake();
}

void waitForWakeOrTimeout(std::uint32_t milliseconds) {
  // Clamped to the largest int, because a larger value would turn negative in the cast and end the
  // wait at once.
  jsWaitForWakeOrTimeout(static_cast<int>(std::min<std::uint32_t>(milliseconds, 0x7FFFFFFF)));
}

void wakeWaiter() {
  jsWakeWaiter();
}

}  // namespace rollwisp::web
