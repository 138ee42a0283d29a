/*
 * Answers the graphics system's requests for a display from what the browser offers: a screen
 * mode, WebGL 2 contexts and glyph atlases. The device's context goes on the page's canvas, while
 * a probe gets a temporary canvas that is removed with the probe object. Failures return false or
 * an empty result, with a cause except for the probe. The font file is read on the first request,
 * and its outcome serves later ones.
 */
#include "web_gl_display.hpp"

#include <emscripten.h>

#include "formats/file_bytes.hpp"
#include "page.hpp"
#include "web_gl_context.hpp"

namespace rollwisp::web {

namespace {

// Must stay "#" plus the id that both scripts below write out literally.
constexpr const char* probeSelector = "#rollwisp-probe";
// Browsers do not tell the display's refresh rate; animation frames come at the usual 60 Hz.
constexpr std::uint32_t assumedRefreshRate = 60;

// clang-format off
// A canvas of its own, out of sight, for the context that asks the driver before the device's.
EM_JS(void, jsAddProbeCanvas, (), {
  if (!document.getElementById('rollwisp-probe')) {
    const probe = document.createElement('canvas');
    probe.id = 'rollwisp-probe';
    probe.width = 1;
    probe.height = 1;
    probe.hidden = true;
    document.body.appendChild(probe);
  }
});

EM_JS(void, jsRemoveProbeCanvas, (), {
  const probe = document.getElementById('rollwisp-probe');
  if (probe) {
    probe.remove();
  }
});
// clang-format on

// The probe's context, and its canvas, go together.
class ProbeContext final : public gl::GlWindow {
 public:
  explicit ProbeContext(int context) : context_(context, probeSelector) {}
  ~ProbeContext() override { jsRemoveProbeCanvas(); }
  ProbeContext(const ProbeContext&) = delete;
  ProbeContext& operator=(const ProbeContext&) = delete;

  bool makeCurrent() override { return context_.makeCurrent(); }
  std::pair<std::int32_t, std::int32_t> drawableSize() const override {
    return context_.drawableSize();
  }
  // The probe's canvas is hidden, so there is no frame to pace or present.
  void setVerticalSync(bool) override {}
  void swap() override {}

 private:
  WebGlContext context_;
};

}  // namespace

bool WebGlDisplay::desktopMode(DisplayMode& mode, std::string& cause) {
  const PixelSize screen = screenSize();
  // Tested while still signed: a width of -1 would turn into 4294967295 in the casts below.
  if (screen.width <= 0 || screen.height <= 0) {
    cause = "the browser gives the screen no size";
    return false;
  }
  mode.width = static_cast<std::uint32_t>(screen.width);
  mode.height = static_cast<std::uint32_t>(screen.height);
  mode.refreshRate = assumedRefreshRate;
  return true;
}

// The page's one window is its canvas.
std::unique_ptr<gl::GlWindow> WebGlDisplay::createContext(WindowHandle window, std::string& cause) {
  if (window == nullptr) {
    cause = "there is no canvas to draw on";
    return nullptr;
  }
  const int context = createWebGl2Context(canvasSelector);
  if (context == 0) {
    cause = "the browser gives the canvas no WebGL 2 context";
    return nullptr;
  }
  return std::make_unique<WebGlContext>(context, canvasSelector);
}

std::unique_ptr<gl::GlWindow> WebGlDisplay::createProbeContext() {
  jsAddProbeCanvas();
  const int context = createWebGl2Context(probeSelector);
  if (context == 0) {
    // No ProbeContext exists yet whose destructor would take the canvas away.
    jsRemoveProbeCanvas();
    return nullptr;
  }
  return std::make_unique<ProbeContext>(context);
}

std::optional<FontAtlas> WebGlDisplay::fontAtlas(const std::string& faceName, std::int32_t height,
                                                 std::uint32_t weight, bool italic,
                                                 std::string& cause) {
  if (!fontsRead_) {
    // Set before the outcome is known, so a failed read is not tried again; later calls return the
    // same stored cause.
    fontsRead_ = true;
    if (const std::optional<std::vector<std::uint8_t>> bytes =
            readFileBytes(fontAtlasPath, maxContentFileBytes, &fontsCause_)) {
      fonts_ = readFontAtlasFile(*bytes);
      if (!fonts_) {
        fontsCause_ = std::string(fontAtlasPath) + " is not a file of glyph atlases";
      }
    } else {
      // On the right, fontsCause_ still holds what readFileBytes reported; the path goes in front
      // of it.
      fontsCause_ = std::string(fontAtlasPath) + ": " + fontsCause_;
    }
  }
  if (!fonts_) {
    cause = fontsCause_;
    return std::nullopt;
  }
  const SizedFontAtlas* closest = closestFontAtlas(*fonts_, faceName, height, weight, italic);
  // No match fails this request alone: fonts_ stays loaded, and fontsCause_ is left untouched for
  // the next face.
  if (closest == nullptr) {
    cause = std::string(fontAtlasPath) + " holds no glyphs of that face, weight and slant";
    return std::nullopt;
  }
  return closest->atlas;
}

}  // namespace rollwisp::web
