/*
 * Puts a decorator around the platform's graphics system that refuses multisample queries above a
 * limit and forwards the rest. The platform wrapper creates the real system first, then hands its
 * ownership to the decorator. The limit acts through the query's answer alone: device creation
 * passes its parameters on unchanged, so a caller has to ask before it chooses.
 */
#include "sample_limit.hpp"

namespace rollwisp::bench {

namespace {

class LimitedSystem final : public GraphicsSystem {
 public:
  LimitedSystem(std::unique_ptr<GraphicsSystem> system, std::uint32_t maxSamples)
      : system_(std::move(system)), maxSamples_(maxSamples) {}

  HResult getAdapterDisplayMode(std::uint32_t adapter, DisplayMode& mode) override {
    return system_->getAdapterDisplayMode(adapter, mode);
  }

  // With a limit of 4, a query for 8 is refused here, while 4 goes on to the wrapped system, which
  // may still refuse it.
  HResult checkDeviceMultiSampleType(std::uint32_t adapter, DeviceType type, Format surfaceFormat,
                                     bool windowed, std::uint32_t multiSampleType,
                                     std::uint32_t* qualityLevels) override {
    // Types from 2 up are sample counts; none (0) and non-maskable (1) are not limited.
    if (multiSampleType >= 2 && multiSampleType > maxSamples_) {
      if (qualityLevels != nullptr) {
        *qualityLevels = 0;
      }
      return notAvailable;
    }
    return system_->checkDeviceMultiSampleType(adapter, type, surfaceFormat, windowed,
                                               multiSampleType, qualityLevels);
  }

  HResult createDevice(std::uint32_t adapter, DeviceType type, WindowHandle focusWindow,
                       std::uint32_t behaviorFlags, PresentParameters& parameters,
                       std::unique_ptr<GraphicsDevice>& device) override {
    return system_->createDevice(adapter, type, focusWindow, behaviorFlags, parameters, device);
  }

 private:
  std::unique_ptr<GraphicsSystem> system_;
  std::uint32_t maxSamples_;
};

}  // namespace

std::unique_ptr<GraphicsSystem> SampleLimit::createGraphicsSystem(std::uint32_t version) {
  std::unique_ptr<GraphicsSystem> system = platform_.createGraphicsSystem(version);
  // The decorator calls through its pointer unchecked, so a null system is returned as null, not
  // wrapped.
  if (system == nullptr) {
    return nullptr;
  }
  return std::make_unique<LimitedSystem>(std::move(system), maxSamples_);
}

}  // namespace rollwisp::bench
