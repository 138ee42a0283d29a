/*
 * Turns screenshots into numbers that tests can compare with thresholds: colour differences,
 * counts of pixels of a certain colour, and the bounds of shapes. An image is rows of three-byte
 * RGB pixels from the top down, so a pixel is passed around as the offset of its red byte. The
 * averages and counts over a region go through one walker that clips it to the image, while the
 * shape searches scan rows and columns themselves. No state is kept between calls.
 */
#include "image_measures.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace rollwisp::e2e {

namespace {

// Calls visit with the offset of each pixel's red byte, row by row. In an image 10 wide, pixel (3,
// 2) is at (2 * 10 + 3) * 3 = 69. A region partly outside the image is cut to it, and one wholly
// outside gives no visits.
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
  // Only a is used for clipping; the size check above is what makes the same offsets valid in b.
  forEachPixel(a, region, [&](std::size_t at) {
    for (int c = 0; c < 3; ++c) {
      sum += std::abs(int{a.rgb[at + c]} - int{b.rgb[at + c]});
      ++count;
    }
  });
  return count > 0 ? sum / count : 0.0;
}

// Peak signal-to-noise ratio in decibels over all three channels, higher for closer images. If
// each channel differs by 10, the mean square is 100 and the result is 10 * log10(65025 / 100),
// about 28.1.
double peakSignalToNoise(const Image& a, const Image& b, const Region& region) {
  if (a.width != b.width || a.height != b.height) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  double squares = 0.0;
  long count = 0;
  forEachPixel(a, region, [&](std::size_t at) {
    for (int c = 0; c < 3; ++c) {
      const double difference = int{a.rgb[at + c]} - int{b.rgb[at + c]};
      squares += difference * difference;
      ++count;
    }
  });
  // Equal pixels would divide by zero; they count as a perfect match, and so does a region with no
  // pixels.
  if (count == 0 || squares == 0.0) {
    return std::numeric_limits<double>::infinity();
  }
  return 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(count) / squares);
}

// Saturation here is the gap between a pixel's largest and smallest channel, from 0 for any grey
// to 255: (200, 150, 50) gives 150.
double meanSaturation(const Image& image, const Region& region) {
  double sum = 0.0;
  long count = 0;
  forEachPixel(image, region, [&](std::size_t at) {
    // The braces choose the minmax overload that returns values; the two-argument one returns
    // references.
    const auto [low, high] = std::minmax({image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]});
    sum += high - low;
    ++count;
  });
  return count > 0 ? sum / count : 0.0;
}

namespace {

bool isYellow(const Image& image, std::size_t at) {
  return image.rgb[at] > 160 && image.rgb[at + 1] > 160 && image.rgb[at + 2] < 90;
}

}  // namespace

int yellowPixels(const Image& image, const Region& region) {
  int count = 0;
  forEachPixel(image, region, [&](std::size_t at) { count += isYellow(image, at) ? 1 : 0; });
  return count;
}

// Counts pixels that are yellow in just one of the images, so text that moves counts both where it
// was and where it is now. Images of different sizes give 0, not NaN as in the averages.
int yellowChanges(const Image& a, const Image& b, const Region& region) {
  if (a.width != b.width || a.height != b.height) {
    return 0;
  }
  int count = 0;
  forEachPixel(a, region, [&](std::size_t at) { count += isYellow(a, at) != isYellow(b, at); });
  return count;
}

int graphLinePixels(const Image& image, const Region& region) {
  int count = 0;
  forEachPixel(image, region, [&](std::size_t at) {
    const int r = image.rgb[at];
    const int g = image.rgb[at + 1];
    const int b = image.rgb[at + 2];
    // Green must stand out from the other channels, not just be bright: (100, 200, 120) counts,
    // white does not.
    count += g > 180 && g - r > 80 && g - b > 60 ? 1 : 0;
  });
  return count;
}

int litPixels(const Image& image, const Region& region) {
  int count = 0;
  forEachPixel(image, region, [&](std::size_t at) {
    // The threshold is on the sum of the channels: (8, 8, 8) is still dark, (9, 8, 8) is lit.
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

Image readPpm(const std::string& bytes) {
  // "P6\n<width> <height>\n255\n" then the pixels.
  std::istringstream header(bytes);
  std::string magic;
  int width = 0;
  int height = 0;
  int maximum = 0;
  header >> magic >> width >> height >> maximum;
  if (magic != "P6" || width <= 0 || height <= 0 || maximum != 255) {
    return Image{};
  }
  // After the maximum is read, the position is on the newline that ends the header; the pixels
  // start one byte later.
  const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
  const std::size_t size = static_cast<std::size_t>(width) * height * 3;
  // Too few pixel bytes give an empty image, while bytes beyond the last pixel are ignored.
  if (bytes.size() < start + size) {
    return Image{};
  }
  Image image{width, height, {}};
  image.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                   bytes.begin() + static_cast<std::ptrdiff_t>(start + size));
  return image;
}

// The smallest region holding all pixels that are not pure black, a stricter black than in
// litPixels. The bounds start inverted, so right stays -1 when nothing is lit.
std::optional<Region> litBounds(const Image& image) {
  int left = image.width;
  int top = image.height;
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3;
      if (image.rgb[at] + image.rgb[at + 1] + image.rgb[at + 2] > 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  if (right < 0) {
    return std::nullopt;
  }
  // Both edges are inclusive, hence the 1: lit columns 3 to 7 are 5 wide.
  return Region{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace rollwisp::e2e

namespace rollwisp::e2e {

namespace {

// Does not check x and y, so callers must stay inside the image.
int brightness(const Image& image, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3;
  return (image.rgb[at] + image.rgb[at + 1] + image.rgb[at + 2]) / 3;
}

bool isOverlayYellow(const Image& image, std::size_t at) {
  return image.rgb[at] > 160 && image.rgb[at + 1] > 160 && image.rgb[at + 2] < 90;
}

// Steps from (x, y) by (dx, dy) to the silhouette: past the darkest pixel of the rim, where the
// brightness has risen again by more than the jump; the distance to that darkest pixel, or 0.
int distanceToRim(const Image& image, const Region& region, int x, int y, int dx, int dy) {
  constexpr int jump = 30;
  int darkest = brightness(image, x, y);
  int darkestAt = 0;
  for (int step = 1;; ++step) {
    const int px = x + dx * step;
    const int py = y + dy * step;
    if (px < region.x || py < region.y || px >= region.x + region.width ||
        py >= region.y + region.height) {
      // The region ended before the brightness rose again, so no rim was found.
      return 0;
    }
    const int value = brightness(image, px, py);
    if (value < darkest) {
      darkest = value;
      darkestAt = step;
    } else if (value > darkest + jump && darkestAt > 0) {
      return darkestAt;
    }
  }
}

}  // namespace

// Finds a point inside the ball from its brightest pixels, then walks left, right, up and down
// from there to the dark rim. The area is clipped first because brightness reads without a bounds
// check.
std::optional<Extent> ballExtent(const Image& image, const Region& area) {
  const Region region{std::max(0, area.x), std::max(0, area.y),
                      std::min(area.width, image.width - std::max(0, area.x)),
                      std::min(area.height, image.height - std::max(0, area.y))};
  // The brightest pixels of the middle half, their centre of mass: the ball's lit middle.
  const Region middle{region.x + region.width / 4, region.y + region.height / 4, region.width / 2,
                      region.height / 2};
  int brightest = 0;
  forEachPixel(image, middle, [&](std::size_t at) {
    brightest = std::max(brightest, (image.rgb[at] + image.rgb[at + 1] + image.rgb[at + 2]) / 3);
  });
  long sumX = 0;
  long sumY = 0;
  long count = 0;
  for (int y = middle.y; y < middle.y + middle.height; ++y) {
    for (int x = middle.x; x < middle.x + middle.width; ++x) {
      // Pixels within 3 of the brightest count too, so the centre does not hang on a single pixel.
      if (brightness(image, x, y) >= brightest - 3) {
        sumX += x;
        sumY += y;
        ++count;
      }
    }
  }
  if (count == 0) {
    return std::nullopt;
  }
  const int cx = static_cast<int>(sumX / count);
  const int cy = static_cast<int>(sumY / count);
  const int left = distanceToRim(image, region, cx, cy, -1, 0);
  const int right = distanceToRim(image, region, cx, cy, 1, 0);
  const int up = distanceToRim(image, region, cx, cy, 0, -1);
  const int down = distanceToRim(image, region, cx, cy, 0, 1);
  // One missing rim makes the measurement unusable, so no partial extent is given.
  if (left == 0 || right == 0 || up == 0 || down == 0) {
    return std::nullopt;
  }
  // The centre pixel belongs to neither distance: 40 to the left and 42 to the right make 83.
  return Extent{left + right + 1, up + down + 1};
}

// Height of the first unbroken run of rows containing a yellow pixel: rows 12 to 20 followed by a
// row without yellow give 9. Text still running at the region's bottom gives 0, as no text does,
// because its end was not seen.
int firstTextLineHeight(const Image& image, const Region& region) {
  int first = -1;
  for (int y = std::max(0, region.y); y < std::min(image.height, region.y + region.height); ++y) {
    bool yellow = false;
    for (int x = std::max(0, region.x); x < std::min(image.width, region.x + region.width); ++x) {
      if (isOverlayYellow(image, (static_cast<std::size_t>(y) * image.width + x) * 3)) {
        yellow = true;
        break;
      }
    }
    if (yellow && first < 0) {
      first = y;
    } else if (!yellow && first >= 0) {
      return y - first;
    }
  }
  return 0;
}

// Copies the part of the region that lies inside the image, so the result can be smaller than
// asked: x -5 with width 20 keeps columns 0 to 14. No overlap gives a 0 by 0 image.
Image crop(const Image& image, const Region& region) {
  Image part{0, 0, {}};
  const int left = std::max(0, region.x);
  const int top = std::max(0, region.y);
  const int right = std::min(image.width, region.x + region.width);
  const int bottom = std::min(image.height, region.y + region.height);
  if (right <= left || bottom <= top) {
    return part;
  }
  part.width = right - left;
  part.height = bottom - top;
  part.rgb.reserve(static_cast<std::size_t>(part.width) * part.height * 3);
  for (int y = top; y < bottom; ++y) {
    const auto row =
        image.rgb.begin() +
        static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y) * image.width + left) * 3);
    part.rgb.insert(part.rgb.end(), row, row + static_cast<std::ptrdiff_t>(part.width) * 3);
  }
  return part;
}

}  // namespace rollwisp::e2e
