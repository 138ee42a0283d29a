#include "gl_graphics_system.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/start_up_phases.hpp"
#include "gl_api.hpp"
#include "gl_device.hpp"
#include "gl_features.hpp"
#include "gl_render_targets.hpp"

namespace rollwisp::gl {

namespace {

// The counts come largest first, no more of them than the largest; WebGL 2 answers GL_SAMPLES
// only, not how many counts there are.
std::vector<std::int32_t> samplesFor(GLenum format) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &largest);
  std::vector<std::int32_t> samples(static_cast<std::size_t>(std::max(largest, 0)), 0);
  if (!samples.empty()) {
    glGetInternalformativ(GL_RENDERBUFFER, format, GL_SAMPLES, static_cast<GLsizei>(samples.size()),
                          samples.data());
  }
  std::erase_if(samples, [](std::int32_t count) { return count <= 0; });
  return samples;
}

}  // namespace

// The box says only "Direct3D initialization failed!"; this says what OpenGL or the desktop
// refused. Device creation is tried twice in a row, so the same cause is said once.
void GlGraphicsSystem::reportFailure(const std::string& cause) {
  if (cause == reported_) {
    return;
  }
  reported_ = cause;
  std::fprintf(stderr, "Rollwisp cannot draw: %s\n", cause.c_str());
  std::fflush(stderr);
}

HResult GlGraphicsSystem::getAdapterDisplayMode(std::uint32_t adapter, DisplayMode& mode) {
  if (adapter != defaultAdapter) {
    return invalidCall;
  }
  std::string cause;
  if (!display_->desktopMode(mode, cause)) {
    reportFailure(cause);
    return invalidCall;
  }
  mode.format = Format::x8r8g8b8;
  return okResult;
}

// The answer needs a GL context, but the device window is not known before createDevice. A
// throwaway hidden window with its own context asks the driver once; the counts are kept and the
// window and context are gone before the device's context is made.
const std::optional<GlGraphicsSystem::SampleCounts>& GlGraphicsSystem::sampleCounts() {
  if (queried_) {
    return sampleCounts_;
  }
  queried_ = true;
  const StartUpPhase phase("sample counts");
  const std::unique_ptr<GlWindow> probe = display_->createProbeContext();
  if (probe != nullptr && probe->makeCurrent()) {
    // The same format as the device's back buffer, which follows the window's.
    sampleCounts_ = SampleCounts{samplesFor(windowColorFormat()), samplesFor(GL_DEPTH24_STENCIL8)};
  }
  return sampleCounts_;
}

HResult GlGraphicsSystem::checkDeviceMultiSampleType(std::uint32_t adapter, DeviceType type,
                                                     Format surfaceFormat, bool,
                                                     std::uint32_t multiSampleType,
                                                     std::uint32_t* qualityLevels) {
  if (qualityLevels != nullptr) {
    *qualityLevels = 0;
  }
  if (adapter != defaultAdapter || type != DeviceType::hal || multiSampleType > 16) {
    return invalidCall;
  }
  const std::optional<SampleCounts>& counts = sampleCounts();
  if (!counts) {
    return notAvailable;
  }
  const std::vector<std::int32_t>* supported = nullptr;
  if (surfaceFormat == Format::x8r8g8b8 || surfaceFormat == Format::a8r8g8b8) {
    supported = &counts->color;
  } else if (surfaceFormat == Format::d24s8) {
    supported = &counts->depthStencil;
  } else {
    return notAvailable;
  }
  bool available = multiSampleType == multisampleNone;
  if (multiSampleType == 1) {
    available = !supported->empty();
  } else if (multiSampleType >= 2) {
    available = std::find(supported->begin(), supported->end(),
                          static_cast<std::int32_t>(multiSampleType)) != supported->end();
  }
  if (!available) {
    return notAvailable;
  }
  // GL has no quality levels beyond the sample count itself.
  if (qualityLevels != nullptr) {
    *qualityLevels = 1;
  }
  return okResult;
}

HResult GlGraphicsSystem::createDevice(std::uint32_t adapter, DeviceType type,
                                       WindowHandle focusWindow, std::uint32_t,
                                       PresentParameters& parameters,
                                       std::unique_ptr<GraphicsDevice>& device) {
  WindowHandle handle = parameters.deviceWindow != nullptr ? parameters.deviceWindow : focusWindow;
  if (adapter != defaultAdapter || type != DeviceType::hal || handle == nullptr) {
    return invalidCall;
  }
  std::unique_ptr<GlWindow> context;
  std::string cause;
  {
    const StartUpPhase phase("context");
    context = display_->createContext(handle, cause);
  }
  if (context == nullptr) {
    reportFailure(cause);
    return notAvailable;
  }
  if (!context->makeCurrent()) {
    reportFailure("its OpenGL context cannot be made current");
    return notAvailable;
  }
  std::unique_ptr<GlDevice> created =
      GlDevice::create(std::move(context), parameters, *display_, detectGlFeatures(), cause);
  if (!created) {
    // The context went with the device that could not be made.
    reportFailure(cause);
    return notAvailable;
  }
  device = std::move(created);
  return okResult;
}

}  // namespace rollwisp::gl
