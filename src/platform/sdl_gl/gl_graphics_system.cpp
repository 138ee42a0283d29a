/*
 * Answers adapter and multisample queries from SDL and the GL driver, and turns an SDL window into
 * a rendering device. checkDeviceMultiSampleType relies on sampleCounts, which asks the driver on
 * its first call and returns the stored answer afterwards. createDevice makes the lasting context
 * on the caller's window and passes it to GlDevice. Both paths go through requestCoreContext, so
 * the counts come from the same kind of context as the device's.
 */
#include "gl_graphics_system.hpp"

#include <algorithm>

#include "base/start_up_phases.hpp"
#include "gl_api.hpp"
#include "gl_device.hpp"
#include "gl_render_targets.hpp"

namespace rollwisp::sdl_gl {

namespace {

// SDL keeps these attributes as global state and applies them when a context is created, so this
// has to run before SDL_GL_CreateContext. An existing context is not changed by it.
void requestCoreContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

// Queries twice: first for how many counts there are, then for the counts themselves, into a
// vector of exactly that length. If the first query writes nothing, count stays 0 and the result
// is empty.
std::vector<std::int32_t> samplesFor(GLenum format) {
  GLint count = 0;
  glGetInternalformativ(GL_RENDERBUFFER, format, GL_NUM_SAMPLE_COUNTS, 1, &count);
  std::vector<std::int32_t> samples(static_cast<std::size_t>(std::max(count, 0)));
  if (count > 0) {
    glGetInternalformativ(GL_RENDERBUFFER, format, GL_SAMPLES, count, samples.data());
  }
  return samples;
}

}  // namespace

// SDL counts subsystem starts, so videoReady_ remembers whether this object's start succeeded and
// the destructor gives back only what was taken.
GlGraphicsSystem::GlGraphicsSystem() : videoReady_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}

GlGraphicsSystem::~GlGraphicsSystem() {
  if (videoReady_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

HResult GlGraphicsSystem::getAdapterDisplayMode(std::uint32_t adapter, DisplayMode& mode) {
  SDL_DisplayMode desktop{};
  if (adapter != defaultAdapter || SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
    return invalidCall;
  }
  mode.width = static_cast<std::uint32_t>(desktop.w);
  mode.height = static_cast<std::uint32_t>(desktop.h);
  // SDL uses 0 for an unspecified refresh rate, and that 0 is passed on as it is.
  mode.refreshRate = static_cast<std::uint32_t>(desktop.refresh_rate);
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
  // Set before the attempt, so a failure is remembered too: later calls return the empty optional
  // without creating another window.
  queried_ = true;
  const StartUpPhase phase("sample counts");
  requestCoreContext();
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    return sampleCounts_;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context != nullptr) {
    // The same format as the device's back buffer, which follows the window's.
    sampleCounts_ = SampleCounts{samplesFor(windowColorFormat()), samplesFor(GL_DEPTH24_STENCIL8)};
    // The context is unbound before it is deleted, and the window goes last because the context
    // was made on it.
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(window);
  return sampleCounts_;
}

HResult GlGraphicsSystem::checkDeviceMultiSampleType(std::uint32_t adapter, DeviceType type,
                                                     Format surfaceFormat, bool,
                                                     std::uint32_t multiSampleType,
                                                     std::uint32_t* qualityLevels) {
  // Cleared before any check, so that every failing return leaves 0 in the output.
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
  // Starts as true only for multisampleNone, which needs no entry in the driver's list. Type 1
  // accepts any multisampling at all, while 2 to 16 must match a listed count exactly. With a list
  // of 8, 4 and 2, types 1 and 4 are available and type 3 is not.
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
  // The window in the parameters takes precedence; the focus window is used only when that one is
  // null.
  WindowHandle handle = parameters.deviceWindow != nullptr ? parameters.deviceWindow : focusWindow;
  if (adapter != defaultAdapter || type != DeviceType::hal || handle == nullptr) {
    return invalidCall;
  }
  auto* window = reinterpret_cast<SDL_Window*>(handle);
  SDL_GLContext context = nullptr;
  {
    const StartUpPhase phase("context");
    requestCoreContext();
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
      return notAvailable;
    }
    // Until GlDevice::create is called the context belongs to this function, so a failure here has
    // to delete it.
    if (SDL_GL_MakeCurrent(window, context) != 0) {
      SDL_GL_DeleteContext(context);
      return notAvailable;
    }
  }
  // The swap interval applies to the current context, so this must follow SDL_GL_MakeCurrent.
  // Immediate presentation gives 0, no waiting; every other interval gives 1, one vertical retrace
  // per swap.
  SDL_GL_SetSwapInterval(parameters.presentationInterval == presentIntervalImmediate ? 0 : 1);
  std::unique_ptr<GlDevice> created = GlDevice::create(window, context, parameters);
  if (!created) {
    // The device owned the context and released it.
    return notAvailable;
  }
  device = std::move(created);
  return okResult;
}

}  // namespace rollwisp::sdl_gl
