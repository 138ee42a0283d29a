// The portable program's own content loading and frame drawing, run on this backend.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/main_window.hpp"
#include "app/module_state.hpp"
#include "base/math.hpp"
#include "camera/chase_camera.hpp"
#include "gfx/device.hpp"
#include "motion/rolling_body.hpp"
#include "scene/content.hpp"
#include "scene/scene_render.hpp"
#include "scene/view_options.hpp"
#include "sdl/sdl_graphics_platform.hpp"
#include "sdl/sdl_window_system.hpp"
#include "support/gl_read_back.hpp"
#include "win32_shape/key_latch.hpp"

namespace rollwisp::gl {
namespace {

class PortableSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    windows_ = std::make_unique<sdl::SdlWindowSystem>(keys_);
    setWindowSystem(windows_.get());
    setGraphicsPlatform(&graphics_);
    mainWindowClass = describeWindowClass(nullptr);
    ASSERT_NE(windows_->registerClass(mainWindowClass), 0);
    mainWindow = createMainWindow(mainWindowClass);
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_TRUE(createDevice());
    ASSERT_NO_THROW(loadContent());
    // The first frame step composes the ball's world matrix at its starting place.
    ball.advance(0.0f);
  }

  void TearDown() override {
    resetModuleState();
    windows_.reset();
    SDL_Quit();
  }

  static int chroma(const ReadBackImage& image, std::size_t pixel) {
    const std::uint8_t* p = &image.rgba[pixel * 4];
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
  }

  sdl::SdlGraphicsPlatform graphics_;
  win32_shape::KeyLatch keys_;
  std::unique_ptr<sdl::SdlWindowSystem> windows_;
};

TEST_F(PortableSceneTest, TexturesOffTurnsBallAndFloorGreyAndOnAgainRestoresTheImage) {
  ASSERT_GE(msaaSamples, 2u);
  texturesOff = false;
  drawFrame();
  const ReadBackImage textured = readBackPresented(*device);
  ASSERT_EQ(textured.width, clientWidth);
  ASSERT_EQ(textured.height, clientHeight);
  std::size_t colourful = 0;
  for (std::size_t i = 0; i < textured.rgba.size() / 4; ++i) {
    colourful += chroma(textured, i) > 24;
  }
  EXPECT_GT(colourful, textured.rgba.size() / 4 / 10);

  texturesOff = true;
  drawFrame();
  const ReadBackImage plain = readBackPresented(*device);
  ASSERT_EQ(plain.width, clientWidth);
  // Outside the overlay text in the top-left corner only the white lights' greys remain.
  for (std::int32_t y = 0; y < plain.height; ++y) {
    for (std::int32_t x = 0; x < plain.width; ++x) {
      if (x < 320 && y < 200) {
        continue;
      }
      ASSERT_LE(chroma(plain, static_cast<std::size_t>(y) * plain.width + x), 1) << x << "," << y;
    }
  }
  // The middle of the ball faces the light that shines along the view.
  Matrix4 viewProjection;
  matrixMultiply(viewProjection, camera.view, camera.projection);
  const Vector3& centre = ball.position;
  float clip[4];
  for (int c = 0; c < 4; ++c) {
    clip[c] = centre.x * viewProjection.m[0][c] + centre.y * viewProjection.m[1][c] +
              centre.z * viewProjection.m[2][c] + viewProjection.m[3][c];
  }
  const auto x = static_cast<std::size_t>((clip[0] / clip[3] + 1) / 2 * plain.width);
  const auto y = static_cast<std::size_t>((1 - clip[1] / clip[3]) / 2 * plain.height);
  ASSERT_LT(x, static_cast<std::size_t>(plain.width));
  ASSERT_LT(y, static_cast<std::size_t>(plain.height));
  EXPECT_GE(plain.rgba[(y * plain.width + x) * 4], 240);
  // The overlay is yellow in both frames.
  std::size_t yellow = 0;
  for (std::int32_t y = 0; y < 200; ++y) {
    for (std::int32_t x = 0; x < 320; ++x) {
      const std::uint8_t* p = &plain.rgba[(static_cast<std::size_t>(y) * plain.width + x) * 4];
      yellow += p[0] > 200 && p[1] > 200 && p[2] < 150;
    }
  }
  EXPECT_GT(yellow, 200u);

  // Turned back on, nothing the white texture left bound or set shows in the image.
  texturesOff = false;
  drawFrame();
  const ReadBackImage again = readBackPresented(*device);
  ASSERT_EQ(again.width, textured.width);
  ASSERT_EQ(again.height, textured.height);
  EXPECT_TRUE(again.rgba == textured.rgba);
}

}  // namespace
}  // namespace rollwisp::gl
