#pragma once
// A graphics platform that offers multisampling up to a given sample count and no further, as a
// device that can do no more would: the program's own choice of the strongest count then lands
// on that count (1: none), so the bench measures its frame with any count the driver has.

#include <cstdint>
#include <memory>

#include "gfx/graphics.hpp"

namespace rollwisp::bench {

class SampleLimit final : public GraphicsPlatform {
 public:
  SampleLimit(GraphicsPlatform& platform, std::uint32_t maxSamples)
      : platform_(platform), maxSamples_(maxSamples) {}

  std::unique_ptr<GraphicsSystem> createGraphicsSystem(std::uint32_t version) override;

 private:
  GraphicsPlatform& platform_;
  std::uint32_t maxSamples_;
};

}  // namespace rollwisp::bench
