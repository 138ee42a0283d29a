#pragma once
// The graphics system: the desktop's display mode, the multisample counts that the driver
// supports, and creation of the one device, on the contexts that the window system's display
// makes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/graphics.hpp"
#include "gl_display.hpp"

namespace rollwisp::gl {

class GlGraphicsSystem final : public GraphicsSystem {
 public:
  explicit GlGraphicsSystem(std::unique_ptr<GlDisplay> display) : display_(std::move(display)) {}

  HResult getAdapterDisplayMode(std::uint32_t adapter, DisplayMode& mode) override;
  HResult checkDeviceMultiSampleType(std::uint32_t adapter, DeviceType type, Format surfaceFormat,
                                     bool windowed, std::uint32_t multiSampleType,
                                     std::uint32_t* qualityLevels) override;
  HResult createDevice(std::uint32_t adapter, DeviceType type, WindowHandle focusWindow,
                       std::uint32_t behaviorFlags, PresentParameters& parameters,
                       std::unique_ptr<GraphicsDevice>& device) override;

 private:
  struct SampleCounts {
    std::vector<std::int32_t> color;
    std::vector<std::int32_t> depthStencil;
  };
  const std::optional<SampleCounts>& sampleCounts();
  // One line on standard error for a cause not said just before.
  void reportFailure(const std::string& cause);

  std::unique_ptr<GlDisplay> display_;
  std::optional<SampleCounts> sampleCounts_;
  bool queried_ = false;
  std::string reported_;
};

}  // namespace rollwisp::gl
