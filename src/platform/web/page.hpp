#pragma once
// The page around the program (index.html, page.js): its canvas, the error panel, the end, the
// browser's full screen and the two ways the program hands the browser its turn. Sizes are in
// device pixels, the canvas's own; the page lays the canvas out in CSS pixels, which are device
// pixels divided by the device pixel ratio, and the program draws at the size the layout gives.

#include <cstdint>

namespace rollwisp::web {

// The selector of the canvas for Emscripten's html5 and WebGL calls.
inline constexpr const char* canvasSelector = "#canvas";

struct PixelSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The screen the browser runs on.
PixelSize screenSize();
// The vertical density in dots per inch: 96 per CSS inch, times the device pixel ratio.
std::int32_t screenDpi();
// Gives the canvas size pixels to draw into; its size on the page is the page's layout.
void setCanvasResolution(PixelSize size);
// What the canvas covers on the page now, in device pixels (the whole screen in full screen).
PixelSize measureCanvas();
// From now on each size the page lays the canvas out at is kept, and wakes a waiter.
void followCanvasLayout();
void stopFollowingCanvasLayout();
// True when the page has laid the canvas out again since the count seen, which it updates;
// size is then the latest size.
bool canvasLayoutChanged(std::uint32_t& seen, PixelSize& size);
// A shown canvas takes the place of the loading line.
void showCanvas(bool shown);
bool pageHasFocus();

// Asks the browser to show the canvas on the whole screen. The answer comes later, as a
// fullscreenchange event or as a refusal that fullScreenRefused reports once.
void requestFullScreen();
bool fullScreenRefused();
void exitFullScreen();

// The message box: the caption and text in the page's error panel, and the text in the console.
void showErrorPanel(const char* caption, const char* text);
// The page's word that the program has ended, with its Start again, in place of the canvas.
void showEnded();

// Hands the browser its turn until its next animation frame: it shows what was drawn, runs its
// event handlers and comes back. Needs Asyncify.
void waitForAnimationFrame();
// Hands the browser its turn until wakeWaiter is called from an event handler.
void waitForWake();
// The same, but back after the given time at the latest.
void waitForWakeOrTimeout(std::uint32_t milliseconds);
void wakeWaiter();

}  // namespace rollwisp::web
