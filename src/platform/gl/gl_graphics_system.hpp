#pragma once
// The graphics system: the desktop's display mode, the multisample counts that the driver
// supports, and creation of the one device.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "gfx/graphics.hpp"

namespace rollwisp::sdl_gl {

class GlGraphicsSystem final : public GraphicsSystem {
 public:
  // Holds a reference on SDL's video subsystem for as long as it lives.
  GlGraphicsSystem();
  ~GlGraphicsSystem() override;
  GlGraphicsSystem(const GlGraphicsSystem&) = delete;
  GlGraphicsSystem& operator=(const GlGraphicsSystem&) = delete;

  bool videoReady() const { return videoReady_; }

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

  std::optional<SampleCounts> sampleCounts_;
  bool queried_ = false;
  bool videoReady_ = false;
};

}  // namespace rollwisp::sdl_gl
