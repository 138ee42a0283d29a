// The portable scene drawn by the OpenGL device on an OpenGL ES 3 context, as WebGL 2 gives it
// in the browser (GLSL ES 3.00, RGBA uploads only), and with its S3TC textures decoded on load,
// as where WebGL lacks WEBGL_compressed_texture_s3tc: each picture is the desktop's own.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "app/main_window.hpp"
#include "app/module_state.hpp"
#include "gfx/device.hpp"
#include "gl/gl_device.hpp"
#include "gl/gl_features.hpp"
#include "gl/gl_graphics_system.hpp"
#include "motion/rolling_body.hpp"
#include "scene/content.hpp"
#include "scene/scene_render.hpp"
#include "sdl/font_raster.hpp"
#include "sdl/sdl_gl_context.hpp"
#include "sdl/sdl_gl_display.hpp"
#include "sdl/sdl_window_system.hpp"
#include "support/gl_read_back.hpp"
#include "win32_shape/key_latch.hpp"

namespace rollwisp::gl {
namespace {

// The desktop's display with OpenGL ES 3.0 contexts in place of OpenGL 3.3 core ones.
class EsDisplay final : public GlDisplay {
 public:
  bool desktopMode(DisplayMode& mode, std::string& cause) override {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
      cause = SDL_GetError();
      return false;
    }
    mode.width = static_cast<std::uint32_t>(desktop.w);
    mode.height = static_cast<std::uint32_t>(desktop.h);
    mode.refreshRate = static_cast<std::uint32_t>(desktop.refresh_rate);
    return true;
  }
  std::unique_ptr<GlWindow> createContext(WindowHandle window, std::string& cause) override {
    std::unique_ptr<GlWindow> context = contextFor(reinterpret_cast<SDL_Window*>(window), false);
    if (context == nullptr) {
      cause = SDL_GetError();
    }
    return context;
  }
  std::unique_ptr<GlWindow> createProbeContext() override {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    return window != nullptr ? contextFor(window, true) : nullptr;
  }
  std::optional<FontAtlas> fontAtlas(const std::string& faceName, std::int32_t height,
                                     std::uint32_t weight, bool italic,
                                     std::string& cause) override {
    return sdl::buildFontAtlas(faceName, height, weight, italic, &cause);
  }

 private:
  static std::unique_ptr<GlWindow> contextFor(SDL_Window* window, bool ownsWindow) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
      if (ownsWindow) {
        SDL_DestroyWindow(window);
      }
      return nullptr;
    }
    return std::make_unique<sdl::SdlGlContext>(window, context, ownsWindow);
  }
};

std::unique_ptr<GlDisplay> makeDisplay(bool es) {
  if (es) {
    return std::make_unique<EsDisplay>();
  }
  // The desktop's own display, as its graphics platform makes it.
  auto display = std::make_unique<sdl::SdlGlDisplay>();
  return display->videoReady() ? std::move(display) : nullptr;
}

// The OpenGL graphics system on the desktop's or the ES display, whose device is made as that
// system makes it, but with the S3TC textures decoded on load where asked (as a WebGL without
// WEBGL_compressed_texture_s3tc has them). It keeps what the device was made to draw with.
class SceneGraphicsSystem final : public GraphicsSystem {
 public:
  // The device is made on the first display; the second is the inner system's.
  SceneGraphicsSystem(std::unique_ptr<GlDisplay> display, std::unique_ptr<GlDisplay> asked,
                      bool decode, GlFeatures& features)
      : display_(std::move(display)),
        system_(std::move(asked)),
        decode_(decode),
        features_(features) {}

  HResult getAdapterDisplayMode(std::uint32_t adapter, DisplayMode& mode) override {
    return system_.getAdapterDisplayMode(adapter, mode);
  }
  HResult checkDeviceMultiSampleType(std::uint32_t adapter, DeviceType type, Format surfaceFormat,
                                     bool windowed, std::uint32_t multiSampleType,
                                     std::uint32_t* qualityLevels) override {
    return system_.checkDeviceMultiSampleType(adapter, type, surfaceFormat, windowed,
                                              multiSampleType, qualityLevels);
  }
  HResult createDevice(std::uint32_t, DeviceType, WindowHandle focusWindow, std::uint32_t,
                       PresentParameters& parameters,
                       std::unique_ptr<GraphicsDevice>& device) override {
    std::string cause;
    std::unique_ptr<GlWindow> context = display_->createContext(focusWindow, cause);
    if (context == nullptr || !context->makeCurrent()) {
      ADD_FAILURE() << "no ES context: " << cause;
      return notAvailable;
    }
    features_ = detectGlFeatures();
    if (decode_) {
      features_.compressedTextures = false;
    }
    device = GlDevice::create(std::move(context), parameters, *display_, features_, cause);
    EXPECT_NE(device, nullptr) << cause;
    return device != nullptr ? okResult : notAvailable;
  }

 private:
  std::unique_ptr<GlDisplay> display_;
  // Asked about the display mode and the sample counts.
  GlGraphicsSystem system_;
  bool decode_;
  GlFeatures& features_;
};

class ScenePlatform final : public GraphicsPlatform {
 public:
  ScenePlatform(bool es, bool decode) : es_(es), decode_(decode) {}
  std::unique_ptr<GraphicsSystem> createGraphicsSystem(std::uint32_t version) override {
    std::unique_ptr<GlDisplay> display = makeDisplay(es_);
    std::unique_ptr<GlDisplay> asked = makeDisplay(es_);
    if (version != sdkVersion || display == nullptr || asked == nullptr) {
      return nullptr;
    }
    return std::make_unique<SceneGraphicsSystem>(std::move(display), std::move(asked), decode_,
                                                 features);
  }

  GlFeatures features;

 private:
  bool es_;
  bool decode_;
};

struct Picture {
  ReadBackImage image;
  bool es = false;
  bool compressedTextures = false;
  std::uint32_t samples = 0;
};

// The first frame of the portable program's scene, as the program draws it on start-up.
Picture drawScene(ScenePlatform& graphics) {
  Picture picture;
  EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    win32_shape::KeyLatch keys;
    sdl::SdlWindowSystem windows(keys);
    setWindowSystem(&windows);
    setGraphicsPlatform(&graphics);
    mainWindowClass = describeWindowClass(nullptr);
    EXPECT_NE(windows.registerClass(mainWindowClass), 0);
    mainWindow = createMainWindow(mainWindowClass);
    if (mainWindow != nullptr && createDevice()) {
      picture.es = graphics.features.es;
      picture.compressedTextures = graphics.features.compressedTextures;
      picture.samples = msaaSamples;
      EXPECT_NO_THROW(loadContent());
      ball.advance(0.0f);
      drawFrame();
      picture.image = readBackPresented(*device);
    }
    resetModuleState();
  }
  SDL_Quit();
  return picture;
}

double psnr(const ReadBackImage& a, const ReadBackImage& b) {
  double squares = 0.0;
  std::size_t channels = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c, ++channels) {
      const double d = static_cast<double>(a.rgba[i + c]) - static_cast<double>(b.rgba[i + c]);
      squares += d * d;
    }
  }
  if (squares == 0.0) {
    return std::numeric_limits<double>::infinity();
  }
  return 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(channels) / squares);
}

TEST(EsSceneTest, EsContextAndDecodedTexturesDrawTheDesktopsPicture) {
  ScenePlatform desktop(false, false);
  const Picture reference = drawScene(desktop);
  ASSERT_FALSE(reference.image.rgba.empty());
  ASSERT_FALSE(reference.es);
  ASSERT_TRUE(reference.compressedTextures);
  struct Case {
    const char* name;
    bool es;
    bool decode;
    // Decoding rounds the colours between the end colours as Mesa's decoder may not: a level or
    // two in some texels. Otherwise the same driver draws the same pixels.
    double minimumPsnr;
  };
  const Case cases[] = {
      {"core, S3TC decoded", false, true, 45.0},
      {"ES 3", true, false, 60.0},
      {"ES 3, S3TC decoded", true, true, 45.0},
  };
  for (const Case& c : cases) {
    ScenePlatform graphics(c.es, c.decode);
    const Picture picture = drawScene(graphics);
    ASSERT_FALSE(picture.image.rgba.empty()) << c.name;
    EXPECT_EQ(picture.es, c.es) << c.name;
    EXPECT_EQ(picture.compressedTextures, !c.decode) << c.name;
    EXPECT_EQ(picture.samples, reference.samples) << c.name;
    ASSERT_EQ(picture.image.width, reference.image.width) << c.name;
    ASSERT_EQ(picture.image.height, reference.image.height) << c.name;
    const double quality = psnr(reference.image, picture.image);
    std::printf("%s: PSNR %.1f dB against the core context's picture\n", c.name, quality);
    EXPECT_GE(quality, c.minimumPsnr) << c.name;
  }
}

}  // namespace
}  // namespace rollwisp::gl
