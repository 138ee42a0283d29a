#include "page.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rollwisp::web {

namespace {

// clang-format off
EM_JS(void, jsSetCanvasSize, (int width, int height), {
  const canvas = document.getElementById('canvas');
  const ratio = window.devicePixelRatio || 1;
  canvas.width = width;
  canvas.height = height;
  canvas.style.width = (width / ratio) + 'px';
  canvas.style.height = (height / ratio) + 'px';
});

EM_JS(void, jsSetCanvasResolution, (int width, int height), {
  const canvas = document.getElementById('canvas');
  canvas.width = width;
  canvas.height = height;
});

EM_JS(int, jsCanvasDisplayWidth, (), {
  const ratio = window.devicePixelRatio || 1;
  return Math.round(document.getElementById('canvas').getBoundingClientRect().width * ratio);
});

EM_JS(int, jsCanvasDisplayHeight, (), {
  const ratio = window.devicePixelRatio || 1;
  return Math.round(document.getElementById('canvas').getBoundingClientRect().height * ratio);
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
    refuse();
    return;
  }
  try {
    const request = canvas.requestFullscreen({navigationUI: 'hide'});
    if (request) {
      request.catch(refuse);
    }
  } catch (error) {
    refuse();
  }
});

EM_JS(int, jsFullScreenRefused, (), {
  const refused = Module.rollwispFullScreenRefused === true;
  Module.rollwispFullScreenRefused = false;
  return refused ? 1 : 0;
});

EM_JS(void, jsExitFullScreen, (), {
  if (document.fullscreenElement && document.exitFullscreen) {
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

EM_ASYNC_JS(void, jsWaitForWake, (), {
  await new Promise(resolve => { Module.rollwispWake = resolve; });
});

EM_ASYNC_JS(void, jsWaitForWakeOrTimeout, (int milliseconds), {
  await new Promise(resolve => {
    Module.rollwispWake = resolve;
    setTimeout(resolve, milliseconds);
  });
  Module.rollwispWake = null;
});

EM_JS(void, jsWakeWaiter, (), {
  const wake = Module.rollwispWake;
  Module.rollwispWake = null;
  if (wake) {
    wake();
  }
});
// clang-format on

}  // namespace

PixelSize screenSize() {
  int width = 0;
  int height = 0;
  emscripten_get_screen_size(&width, &height);
  const double ratio = emscripten_get_device_pixel_ratio();
  return {static_cast<std::int32_t>(std::lround(width * ratio)),
          static_cast<std::int32_t>(std::lround(height * ratio))};
}

std::int32_t screenDpi() {
  constexpr double cssDotsPerInch = 96.0;
  return static_cast<std::int32_t>(
      std::lround(cssDotsPerInch * emscripten_get_device_pixel_ratio()));
}

void setCanvasSize(PixelSize size) {
  jsSetCanvasSize(size.width, size.height);
}

void setCanvasResolution(PixelSize size) {
  jsSetCanvasResolution(size.width, size.height);
}

PixelSize canvasDisplaySize() {
  return {jsCanvasDisplayWidth(), jsCanvasDisplayHeight()};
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
  jsWaitForWakeOrTimeout(static_cast<int>(std::min<std::uint32_t>(milliseconds, 0x7FFFFFFF)));
}

void wakeWaiter() {
  jsWakeWaiter();
}

}  // namespace rollwisp::web
