// A context lost and given back, as a browser does with WebGL: the device reports itself lost
// while the context is gone, awaits a reset once a new, empty context is there, and the reset
// makes every object again, so that the portable scene draws the picture it drew before. The new
// context shares nothing with the old one, so a texture, mesh, buffer or program that was not
// made again would be missing from the picture.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main_window.hpp"
#include "app/module_state.hpp"
#include "gfx/device.hpp"
#include "gl/gl_graphics_system.hpp"
#include "motion/rolling_body.hpp"
#include "scene/content.hpp"
#include "scene/scene_render.hpp"
#include "sdl/sdl_gl_display.hpp"
#include "sdl/sdl_window_system.hpp"
#include "support/gl_read_back.hpp"
#include "win32_shape/key_latch.hpp"

namespace rollwisp::gl {
namespace {

// The desktop's context for the window, taken away and given back on request. While it is away,
// GL calls go to a throwaway context, as a lost WebGL context takes them and does nothing.
class LosableWindow final : public GlWindow {
 public:
  LosableWindow(sdl::SdlGlDisplay& display, WindowHandle window, std::string& cause)
      : display_(display), window_(window), context_(display.createContext(window, cause)) {}

  bool valid() const { return context_ != nullptr; }

  // False when the desktop made no new context.
  bool lose() {
    if (!replaceContext()) {
      return false;
    }
    lost_ = true;
    return true;
  }

  bool giveBack() {
    if (!replaceContext()) {
      return false;
    }
    lost_ = false;
    ++generation_;
    return true;
  }

  bool makeCurrent() override { return context_->makeCurrent(); }
  std::pair<std::int32_t, std::int32_t> drawableSize() const override {
    return context_->drawableSize();
  }
  void setVerticalSync(bool on) override { context_->setVerticalSync(on); }
  void swap() override { context_->swap(); }
  bool contextLost() const override { return lost_; }
  std::uint32_t contextGeneration() const override { return generation_; }

 private:
  bool replaceContext() {
    std::string cause;
    context_ = display_.createContext(window_, cause);
    return context_ != nullptr && context_->makeCurrent();
  }

  sdl::SdlGlDisplay& display_;
  WindowHandle window_;
  std::unique_ptr<GlWindow> context_;
  bool lost_ = false;
  std::uint32_t generation_ = 0;
};

// The desktop's display, but for the device's context, which the test can take away.
class LosableDisplay final : public GlDisplay {
 public:
  bool desktopMode(DisplayMode& mode, std::string& cause) override {
    return desktop_.desktopMode(mode, cause);
  }
  std::unique_ptr<GlWindow> createContext(WindowHandle window, std::string& cause) override {
    auto context = std::make_unique<LosableWindow>(desktop_, window, cause);
    if (!context->valid()) {
      return nullptr;
    }
    device = context.get();
    return context;
  }
  std::unique_ptr<GlWindow> createProbeContext() override { return desktop_.createProbeContext(); }
  std::optional<FontAtlas> fontAtlas(const std::string& faceName, std::int32_t height,
                                     std::uint32_t weight, bool italic,
                                     std::string& cause) override {
    return desktop_.fontAtlas(faceName, height, weight, italic, cause);
  }

  bool videoReady() const { return desktop_.videoReady(); }

  // The device's window, owned by the device.
  LosableWindow* device = nullptr;

 private:
  sdl::SdlGlDisplay desktop_;
};

class LosablePlatform final : public GraphicsPlatform {
 public:
  std::unique_ptr<GraphicsSystem> createGraphicsSystem(std::uint32_t version) override {
    if (version != sdkVersion) {
      return nullptr;
    }
    auto display = std::make_unique<LosableDisplay>();
    if (!display->videoReady()) {
      return nullptr;
    }
    this->display = display.get();
    return std::make_unique<GlGraphicsSystem>(std::move(display));
  }

  LosableDisplay* display = nullptr;
};

ReadBackImage drawAndReadBack() {
  drawFrame();
  return readBackPresented(*device);
}

std::size_t differingBytes(const ReadBackImage& a, const ReadBackImage& b) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
    count += a.rgba[i] != b.rgba[i] ? 1 : 0;
  }
  return count;
}

TEST(GlContextLossTest, TheSceneIsDrawnAgainInEachNewContext) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    win32_shape::KeyLatch keys;
    sdl::SdlWindowSystem windows(keys);
    LosablePlatform graphics;
    setWindowSystem(&windows);
    setGraphicsPlatform(&graphics);
    mainWindowClass = describeWindowClass(nullptr);
    ASSERT_NE(windows.registerClass(mainWindowClass), 0);
    mainWindow = createMainWindow(mainWindowClass);
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_TRUE(createDevice());
    ASSERT_NO_THROW(loadContent());
    ball.advance(0.0f);
    ASSERT_EQ(device->testCooperativeLevel(), okResult);
    const ReadBackImage before = drawAndReadBack();
    ASSERT_FALSE(before.rgba.empty());
    LosableWindow& context = *graphics.display->device;

    for (int loss = 1; loss <= 2; ++loss) {
      SCOPED_TRACE(loss);
      ASSERT_TRUE(context.lose());
      EXPECT_EQ(device->testCooperativeLevel(), deviceLost);
      // Drawn to all the same, to no effect; a reset waits for the context.
      drawFrame();
      EXPECT_FALSE(recoverDevice());

      ASSERT_TRUE(context.giveBack());
      EXPECT_EQ(device->testCooperativeLevel(), deviceNotReset);
      ASSERT_TRUE(recoverDevice());
      EXPECT_EQ(device->testCooperativeLevel(), okResult);
      const ReadBackImage after = drawAndReadBack();
      ASSERT_EQ(after.width, before.width);
      ASSERT_EQ(after.height, before.height);
      EXPECT_EQ(differingBytes(before, after), 0u);
    }
    resetModuleState();
  }
  SDL_Quit();
}

}  // namespace
}  // namespace rollwisp::gl
