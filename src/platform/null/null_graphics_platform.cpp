/*
 * Hands out a graphics system for the matching SDK version, which in turn makes devices that draw
 * nothing but still check the order and arguments of some calls. A device remembers whether a
 * scene is open, and asks the window system for the client size both to fill in a back buffer and
 * to tell whether it counts as lost. Resources come from the factories of null_resources; where
 * one can return null, the device turns that into an error code for the caller.
 */
#include "null_graphics_platform.hpp"

#include "null_resources.hpp"

namespace rollwisp::null {

namespace {

// The client size of the window fills in a windowed back buffer of width or height 0, as on
// Direct3D 9.
void fillInClientSize(NullWindowSystem& windows, PresentParameters& parameters) {
  Rect client;
  // Full-screen parameters, or a window whose client rectangle cannot be had, keep their sizes as
  // they came, zeros included.
  if (!parameters.windowed || !windows.clientRect(parameters.deviceWindow, client)) {
    return;
  }
  // Each dimension is filled in on its own: 0 x 600 over a client area of 800 x 500 becomes 800 x
  // 600.
  if (parameters.backBufferWidth == 0) {
    parameters.backBufferWidth = static_cast<std::uint32_t>(client.right);
  }
  if (parameters.backBufferHeight == 0) {
    parameters.backBufferHeight = static_cast<std::uint32_t>(client.bottom);
  }
}

class NullDevice final : public GraphicsDevice {
 public:
  NullDevice(NullWindowSystem& windows, WindowHandle window) : windows_(windows), window_(window) {}

  // No anisotropic filtering: the shell reads that as 1.
  HResult getDeviceCaps(DeviceCaps& caps) override {
    caps = DeviceCaps{};
    return okResult;
  }
  // Lost while the window shows nothing (minimised), as a device with a screen is.
  HResult testCooperativeLevel() override {
    Rect client;
    return windows_.clientRect(window_, client) && client.right > 0 && client.bottom > 0
               ? okResult
               : deviceLost;
  }
  HResult reset(PresentParameters& parameters) override {
    // Refused while a scene is open, and that scene stays open; the caller has to end it before
    // trying again.
    if (inScene_) {
      return invalidCall;
    }
    // Nothing is allocated again, so the sizes written back into the caller's parameters are the
    // whole effect.
    fillInClientSize(windows_, parameters);
    return okResult;
  }
  HResult clear(std::uint32_t rectCount, const Rect* rects, std::uint32_t, std::uint32_t, float,
                std::uint32_t) override {
    // A count of 0 passes with or without an array; a positive count needs one, though its
    // rectangles are not read.
    return rectCount > 0 && rects == nullptr ? invalidCall : okResult;
  }
  HResult beginScene() override {
    // Scenes do not nest: a second begin fails and leaves the first one open.
    if (inScene_) {
      return invalidCall;
    }
    inScene_ = true;
    return okResult;
  }
  HResult endScene() override {
    if (!inScene_) {
      return invalidCall;
    }
    inScene_ = false;
    return okResult;
  }
  HResult present() override { return okResult; }
  HResult createVertexDeclaration(const VertexElement* elements,
                                  std::unique_ptr<VertexDeclaration>& declaration) override {
    // The elements are tested for null only; the declaration made keeps none of them.
    if (elements == nullptr) {
      return invalidCall;
    }
    declaration = makeVertexDeclaration();
    return okResult;
  }
  HResult createVertexBuffer(std::uint32_t length, std::uint32_t, std::uint32_t, Pool,
                             std::unique_ptr<VertexBuffer>& buffer) override {
    buffer = makeVertexBuffer(length);
    // Null comes back for a length of 0, which is reported as a bad argument.
    return buffer != nullptr ? okResult : invalidCall;
  }
  HResult setVertexDeclaration(VertexDeclaration*) override { return okResult; }
  HResult setStreamSource(std::uint32_t, VertexBuffer*, std::uint32_t, std::uint32_t) override {
    return okResult;
  }
  HResult drawPrimitive(std::uint32_t, std::uint32_t, std::uint32_t) override {
    // Drawing counts only between beginScene and endScene; the primitive type and counts are not
    // checked.
    return inScene_ ? okResult : invalidCall;
  }
  HResult drawPrimitiveUp(std::uint32_t, std::uint32_t, const void* vertexData,
                          std::uint32_t) override {
    return inScene_ && vertexData != nullptr ? okResult : invalidCall;
  }
  HResult createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t, std::uint32_t,
                        Format, Pool, std::unique_ptr<Texture>& texture) override {
    // Level count, usage, format and pool are ignored: the texture has one level of 32-bit texels,
    // and a width or height of 0 is refused.
    texture = makeTexture(width, height);
    return texture != nullptr ? okResult : invalidCall;
  }
  HResult createTextureFromFile(const char* path, std::unique_ptr<Texture>& texture) override {
    // A file that cannot be loaded gives failResult, which keeps it apart from the invalidCall of
    // bad arguments.
    texture = loadTexture(path);
    return texture != nullptr ? okResult : failResult;
  }
  HResult loadMeshFromX(const char* path, std::uint32_t, std::unique_ptr<Mesh>& mesh) override {
    mesh = loadMesh(path);
    return mesh != nullptr ? okResult : failResult;
  }
  HResult createEffectFromFile(const char* path, std::uint32_t, std::unique_ptr<Effect>& effect,
                               std::unique_ptr<MessageBuffer>& errors) override {
    // The errors buffer is set only when the file was read but did not parse; for an unreadable
    // file it stays as the caller passed it.
    effect = loadEffect(path, errors);
    return effect != nullptr ? okResult : failResult;
  }
  HResult createFont(std::int32_t height, std::uint32_t, std::uint32_t, std::uint32_t, bool,
                     std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                     const char* faceName, std::unique_ptr<Font>& font) override {
    if (faceName == nullptr) {
      return invalidCall;
    }
    font = makeFont(height);
    return okResult;
  }

 private:
  NullWindowSystem& windows_;
  // Fixed at creation: a reset whose parameters name another window does not change which one
  // decides whether the device is lost.
  WindowHandle window_;
  bool inScene_ = false;
};

class NullGraphicsSystem final : public GraphicsSystem {
 public:
  explicit NullGraphicsSystem(NullWindowSystem& windows) : windows_(windows) {}

  HResult getAdapterDisplayMode(std::uint32_t adapter, DisplayMode& mode) override {
    if (adapter != defaultAdapter) {
      return invalidCall;
    }
    mode.width = static_cast<std::uint32_t>(windows_.systemMetric(metricScreenWidth));
    mode.height = static_cast<std::uint32_t>(windows_.systemMetric(metricScreenHeight));
    // In Direct3D 9 a rate of 0 stands for the adapter's default.
    mode.refreshRate = 0;
    mode.format = Format::x8r8g8b8;
    return okResult;
  }
  // Single-sampled only: there are no samples to take.
  HResult checkDeviceMultiSampleType(std::uint32_t adapter, DeviceType type, Format, bool,
                                     std::uint32_t multiSampleType,
                                     std::uint32_t* qualityLevels) override {
    const bool available =
        adapter == defaultAdapter && type == DeviceType::hal && multiSampleType == multisampleNone;
    // The pointer is optional, and 0 is written through it when the type is not available.
    if (qualityLevels != nullptr) {
      *qualityLevels = available ? 1 : 0;
    }
    return available ? okResult : notAvailable;
  }
  HResult createDevice(std::uint32_t adapter, DeviceType type, WindowHandle focusWindow,
                       std::uint32_t, PresentParameters& parameters,
                       std::unique_ptr<GraphicsDevice>& device) override {
    // The device window goes first and the focus window stands in when it is null, as on Direct3D
    // 9.
    const WindowHandle window =
        parameters.deviceWindow != nullptr ? parameters.deviceWindow : focusWindow;
    // Filled in only to prove that the window has a client area; its size is not used here.
    Rect client;
    if (adapter != defaultAdapter || type != DeviceType::hal ||
        !windows_.clientRect(window, client)) {
      return invalidCall;
    }
    fillInClientSize(windows_, parameters);
    device = std::make_unique<NullDevice>(windows_, window);
    return okResult;
  }

 private:
  NullWindowSystem& windows_;
};

}  // namespace

std::unique_ptr<GraphicsSystem> NullGraphicsPlatform::createGraphicsSystem(std::uint32_t version) {
  // A version mismatch gives null, as Direct3DCreate9 does, so the caller must test the result.
  if (version != sdkVersion) {
    return nullptr;
  }
  return std::make_unique<NullGraphicsSystem>(windows_);
}

}  // namespace rollwisp::null
