#include "image_measures.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace rollwisp::e2e {

namespace {

template <typename Visit>
void forEachPixel(const Image& image, const Region& region, Visit visit) {
  const int right = std::min(image.width, region.x + region.width);
  const int bottom = std::min(image.height, region.y + region.height);
  for (int y = std::max(0, region.y); y < bottom; ++y) {
    for (int x = std::max(0, region.x); x < right; ++x) {
      visit((static_cast<std::size_t>(y) * image.width + x) * 3);
    }
  }
}

}  // namespace

double meanDifference(const Image& a, const Image& b, const Region& region) {
  // Shots of different sizes are not comparable: no threshold holds either way.
  if (a.width != b.width || a.height != b.height) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  double sum = 0.0;
  long count = 0;
  forEachPixel(a, region, [&](std::size_t at) {
    for (int c = 0; c < 3; ++c) {
      sum += std::abs(int{a.rgb[at + c]} - int{b.rgb[at + c]});
      ++count;
    }
  });
  return count > 0 ? sum / count : 0.0;
}

double meanSaturation(const Image& image, const Region& region) {
  double sum = 0.0;
  long count = 0;
  forEachPixel(image, region, [&](std::size_t at) {
    const auto [low, high] = std::minmax({image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]});
    sum += high - low;
    ++count;
  });
  return count > 0 ? sum / count : 0.0;
}

int yellowPixels(const Image& image, const Region& region) {
  int count = 0;
  forEachPixel(image, region, [&](std::size_t at) {
    count += image.rgb[at] > 160 && image.rgb[at + 1] > 160 && image.rgb[at + 2] < 90 ? 1 : 0;
  });
  return count;
}

int graphLinePixels(const Image& image, const Region& region) {
  int count = 0;
  forEachPixel(image, region, [&](std::size_t at) {
    const int r = image.rgb[at];
    const int g = image.rgb[at + 1];
    const int b = image.rgb[at + 2];
    count += g > 180 && g - r > 80 && g - b > 60 ? 1 : 0;
  });
  return count;
}

int litPixels(const Image& image, const Region& region) {
  int count = 0;
  forEachPixel(image, region, [&](std::size_t at) {
    count += image.rgb[at] + image.rgb[at + 1] + image.rgb[at + 2] > 24 ? 1 : 0;
  });
  return count;
}

void savePpm(const Image& image, const std::string& path) {
  std::ofstream file(path, std::ios::binary);
  file << "P6\n" << image.width << ' ' << image.height << "\n255\n";
  file.write(reinterpret_cast<const char*>(image.rgb.data()),
             static_cast<std::streamsize>(image.rgb.size()));
}

}  // namespace rollwisp::e2e
