// The back buffer's way into the window: one multisampled blit straight into the window's
// framebuffer where the formats and sizes allow it, otherwise a resolve and a second copy. Each
// case draws a pattern into the back buffer and reads the window's framebuffer before the swap.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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

  static void expectPattern(int width, int height) {
    const Rgb green = windowPixel(width / 4, height / 4);
    EXPECT_EQ(green.r, 0);
    EXPECT_EQ(green.g, 255);
    const Rgb red = windowPixel(3 * width / 4, 3 * height / 4);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
  }
};

TEST_F(GlRenderTargetsTest, ResolvesStraightIntoTheWindowWhenFormatAndSizeMatch) {
  GlRenderTargets targets;
  ASSERT_TRUE(targets.rebuild(windowWidth, windowHeight, 4, windowColorFormat()));
  drawPattern(targets);
  while (glGetError() != GL_NO_ERROR) {
  }
  EXPECT_TRUE(targets.resolveToWindow(windowWidth, windowHeight));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  expectPattern(windowWidth, windowHeight);
}

TEST_F(GlRenderTargetsTest, TakesTwoStepsWhereTheDriverForbidsTheDirectResolve) {
  struct Case {
    std::string name;
    GLenum format;
    // Size of the back buffer; the window keeps its own.
    int width, height;
  };
  // A float colour buffer cannot resolve into the window's 8-bit one; a back buffer of another
  // size than the drawable is scaled, which a multisampled blit cannot do.
  const Case cases[] = {
      {"other format", GL_RGBA16F, windowWidth, windowHeight},
      {"smaller back buffer", windowColorFormat(), windowWidth / 2, windowHeight / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlRenderTargets targets;
    ASSERT_TRUE(targets.rebuild(c.width, c.height, 4, c.format));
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
