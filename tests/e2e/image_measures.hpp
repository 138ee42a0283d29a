#pragma once
// What the end-to-end tests read from screenshots: how much two shots differ, how colourful an
// area is, how much of it the overlay's yellow text or the lag graph's line covers.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "wait_until.hpp"
#include "x_display.hpp"

namespace rollwisp::e2e {

// A rectangle of an image, in the image's own pixels.
struct Region {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const Region&) const = default;
};

// Mean absolute difference per colour channel, 0 to 255; not a number for shots of different
// sizes.
double meanDifference(const Image& a, const Image& b, const Region& region);
// Peak signal-to-noise ratio in decibels over the region: 10 log10(255² / mean squared channel
// difference); infinity for equal shots, not a number for shots of different sizes.
double peakSignalToNoise(const Image& a, const Image& b, const Region& region);
// Mean of (max − min) over the channels of each pixel, 0 to 255; grey and white give 0.
double meanSaturation(const Image& image, const Region& region);
// Pixels that are clearly the overlay's yellow.
int yellowPixels(const Image& image, const Region& region);
// Pixels that are the overlay's yellow in one shot and not in the other: where its text changed,
// whatever moved behind it. 0 for shots of different sizes.
int yellowChanges(const Image& a, const Image& b, const Region& region);
// Pixels that are clearly the lag graph's bright green line.
int graphLinePixels(const Image& image, const Region& region);
// Pixels that are not black.
int litPixels(const Image& image, const Region& region);
// The ball's width and height in pixels, measured with the textures off: the ball's brightest
// point (its light comes along the view) is inside it, and its silhouette is the dark rim
// where the brightness jumps back up to the floor's, going outwards in each direction.
struct Extent {
  int width = 0;
  int height = 0;
};
std::optional<Extent> ballExtent(const Image& image, const Region& region);
// The ball's extent in the first of shoot()'s shots, taken until one shows it or the wait's
// deadline passes.
template <typename Shoot>
std::optional<Extent> firstBallExtent(Shoot shoot) {
  std::optional<Extent> extent;
  waitUntil([&] {
    const Image image = shoot();
    extent = ballExtent(image, Region{0, 0, image.width, image.height});
    return extent.has_value();
  });
  return extent;
}
// The first of shoot()'s shots, taken 300 ms apart, that is the same as the one before it over the
// region (within half a level on average): the spring camera settles after start-up and after
// driving. The last shot when the wait's deadline passes first (the test has failed then).
template <typename Shoot>
Image steadyImage(Shoot shoot, const Region& region) {
  Image before = shoot();
  EXPECT_TRUE(waitUntil([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Image after = shoot();
    const bool steady = meanDifference(before, after, region) < 0.5;
    before = std::move(after);
    return steady;
  })) << "the picture did not come to rest";
  return before;
}
// The height of the topmost line of the overlay's yellow text: the first run of rows in the
// region that hold yellow pixels.
int firstTextLineHeight(const Image& image, const Region& region);
// The part of an image inside the region.
Image crop(const Image& image, const Region& region);
// Writes a binary PPM, for a person to look at what a test saw.
void savePpm(const Image& image, const std::string& path);
// A binary PPM's image; empty when the bytes are not one.
Image readPpm(const std::string& bytes);
// The smallest rectangle that holds every pixel that is not black; empty without one.
std::optional<Region> litBounds(const Image& image);

}  // namespace rollwisp::e2e
