// The back buffer's way into the window: a single-sampled frame drawn in the window's own
// framebuffer, one multisampled blit straight into it where the formats and sizes allow, otherwise
// a resolve and a second copy. Each case draws a pattern into the back buffer and reads the
// window's framebuffer before the swap.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "gl/gl_api.hpp"
#include "gl/gl_render_targets.hpp"
#include "gl_test_window.hpp"

namespace rollwisp::gl {
namespace {

struct Rgb {
  int r, g, b;
};

class GlRenderTargetsTest : public GlDeviceFixture {
 protected:
  void SetUp() override {
    GlDeviceFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(createDevice(4));
  }

  // Red, with a green block in the lower-left quarter (GL rows count from the bottom).
  static void drawPattern(GlRenderTargets& targets) {
    targets.bindForDrawing();
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, targets.width() / 2, targets.height() / 2);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }

  // The window's back buffer at (x, y), counted from the bottom left.
  static Rgb windowPixel(int x, int y) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::uint8_t p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
  }

  // Gives the window that drawable size, as a desktop does, waits until it has it and presents
  // once, as the program does every pass: Mesa's software rasterizers size the window's
  // framebuffer anew at the first drawing after a swap.
  void resizeWindow(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int drawableWidth = 0;
    int drawableHeight = 0;
    do {
      SDL_PumpEvents();
      SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
      if (drawableWidth == width && drawableHeight == height) {
        SDL_GL_SwapWindow(window_);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    FAIL() << "the window stayed " << drawableWidth << "x" << drawableHeight;
  }

  static void expectPattern(int width, int height) {
    const Rgb green = windowPixel(width / 4, height / 4);
    EXPECT_EQ(green.r, 0);
    EXPECT_EQ(green.g, 255);
    const Rgb red = windowPixel(3 * width / 4, 3 * height / 4);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
  }
};

// Whatever size the desktop gives the window, from a sliver to beyond the screen, the samples
// resolve into it in one blit, and a single-sampled frame is drawn in it.
TEST_F(GlRenderTargetsTest, ReachesTheWindowInOneStepAtEverySizeItIsGiven) {
  const std::pair<int, int> sizes[] = {
      {windowWidth, windowHeight}, {1, 1}, {333, 187}, {960, 540}, {1920, 1080}, {2560, 1600}};
  for (const auto& [width, height] : sizes) {
    ASSERT_NO_FATAL_FAILURE(resizeWindow(width, height));
    for (const std::uint32_t samples : {4u, 0u}) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ", " +
                   std::to_string(samples) + " samples");
      GlRenderTargets targets;
      ASSERT_TRUE(targets.rebuild(width, height, samples, windowColorFormat(), true));
      EXPECT_EQ(targets.inWindow(), samples == 0);
      drawPattern(targets);
      GLint drawnInto = -1;
      glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawnInto);
      EXPECT_EQ(drawnInto == 0, samples == 0) << "single-sampled frames are drawn in the window";
      while (glGetError() != GL_NO_ERROR) {
      }
      // A single-sampled frame is there already: nothing is copied.
      EXPECT_TRUE(targets.resolveToWindow(width, height));
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      if (width > 1) {
        expectPattern(width, height);
      }
    }
  }
}

TEST_F(GlRenderTargetsTest, TakesTwoStepsWhereTheDriverForbidsTheDirectResolve) {
  struct Case {
    std::string name;
    GLenum format;
    std::uint32_t samples;
    // Size of the back buffer; the window keeps its own.
    int width, height;
  };
  // A float colour buffer cannot resolve into the window's 8-bit one; a back buffer of another
  // size than the drawable is scaled, which a multisampled blit cannot do, and a single-sampled
  // one is kept apart from the window to be scaled into it.
  const Case cases[] = {
      {"other format", GL_RGBA16F, 4, windowWidth, windowHeight},
      {"smaller back buffer", windowColorFormat(), 4, windowWidth / 2, windowHeight / 2},
      {"smaller single-sampled back buffer", windowColorFormat(), 0, windowWidth / 2,
       windowHeight / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlRenderTargets targets;
    const bool drawableSized = c.width == windowWidth && c.height == windowHeight;
    ASSERT_TRUE(targets.rebuild(c.width, c.height, c.samples, c.format, drawableSized));
    EXPECT_FALSE(targets.inWindow());
    drawPattern(targets);
    while (glGetError() != GL_NO_ERROR) {
    }
    // Twice: the first resolve after a rebuild is the one that checks the driver's answer.
    for (int frame = 0; frame < 2; ++frame) {
      EXPECT_FALSE(targets.resolveToWindow(windowWidth, windowHeight));
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      expectPattern(windowWidth, windowHeight);
    }
  }
}

}  // namespace
}  // namespace rollwisp::gl
