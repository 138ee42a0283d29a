// The peer that the side-by-side benchmark compares our program with (bench/peer_scene.cpp, a
// mature engine drawing our scene) draws our picture: at rest its window shows what ours shows,
// within a bound on the peak signal-to-noise ratio, with the floor and the ball covering the
// same share of the window and the ball of the same size. A comparison of frame rates is of
// equal work only while this holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <X11/keysym.h>

#include "program_fixture.hpp"
#include "wait_until.hpp"

namespace rollwisp::e2e {
namespace {

// Measured 50 to 54 dB between the two outside the frame rate's figure; our own frame with the
// floor filtered without anisotropy, against itself with it, is 37 dB.
constexpr double leastPsnr = 45.0;
// The figure of the first status line, which each program measures for itself.
constexpr Region frameRateFigure{0, 0, 120, 20};
// Of the window's pixels that are not black outside the text.
constexpr double mostLitShareDifference = 0.005;
constexpr int mostBallSizeDifference = 2;

const Region belowText{0, 300, 960, 240};

class PeerFrameTest : public ProgramTest {
 protected:
  // A shot once two shots half a second apart no longer differ below the text: the spring has
  // brought our camera to rest, far closer than the floor's steadiness that steadyShot waits for.
  Image restingShot(const std::string& name) {
    Image before = shot();
    EXPECT_TRUE(waitUntil([&] {
      pause(std::chrono::milliseconds(500));
      Image after = shot();
      const bool resting = meanDifference(before, after, belowText) < 0.02;
      before = std::move(after);
      return resting;
    })) << name
        << " never came to rest";
    savePpm(before, std::string(ROLLWISP_SCREENSHOT_DIR) + "/" + name + ".ppm");
    return before;
  }

  // The peer's window at rest, once its status text shows; the peer draws one view only. None
  // when no window came, peerError then holding what the peer said.
  std::optional<Image> peerShot(const std::vector<std::string>& arguments,
                                const std::string& name) {
    std::vector<std::string> all{"--size", "960x540"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    peer = std::make_unique<ProgramRun>(ROLLWISP_PEER_SCENE, ROLLWISP_SOURCE_DIR, std::nullopt,
                                        std::function<void()>{}, all);
    std::optional<Window> found;
    waitUntil(
        [&] { return (found = x.findWindow("Rollwisp peer")).has_value() || !peer->running(); });
    if (!found) {
      peerError = peer->standardError();
      peer.reset();
      return std::nullopt;
    }
    window = *found;
    EXPECT_TRUE(waitUntil([&] { return yellowPixels(shot(), textArea) > 200; }))
        << "the peer's text never appeared";
    Image image = restingShot(name);
    peer.reset();
    EXPECT_TRUE(waitUntil([&] { return !x.findWindow("Rollwisp peer").has_value(); }));
    return image;
  }

  // The image with the frame rate's figure taken from another, so that only the rest differs.
  static Image withFigureOf(Image image, const Image& other) {
    for (int y = frameRateFigure.y; y < frameRateFigure.y + frameRateFigure.height; ++y) {
      for (int x = frameRateFigure.x; x < frameRateFigure.x + frameRateFigure.width; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3;
        std::copy_n(other.rgb.begin() + static_cast<std::ptrdiff_t>(at), 3,
                    image.rgb.begin() + static_cast<std::ptrdiff_t>(at));
      }
    }
    return image;
  }

  // The share of the window's pixels outside the text that the floor and the ball cover.
  static double litShare(const Image& image) {
    const Region outsideText{textArea.width, 0, image.width - textArea.width, image.height};
    const Region underText{0, textArea.height, textArea.width, image.height - textArea.height};
    const double area = static_cast<double>(image.width) * image.height -
                        static_cast<double>(textArea.width) * textArea.height;
    return (litPixels(image, outsideText) + litPixels(image, underText)) / area;
  }

  std::unique_ptr<ProgramRun> peer;
  std::string peerError;
};

TEST_F(PeerFrameTest, DrawsOurPictureAtRest) {
  const std::string peerScene = ROLLWISP_PEER_SCENE;
  if (peerScene.empty()) {
    GTEST_SKIP() << "the peer is built only where Irrlicht (libirrlicht-dev) is installed";
  }
  ASSERT_NO_FATAL_FAILURE(start());
  const Image ours = restingShot("ours-at-rest");
  // Without the colour maps the ball's rim stands out from the floor, where its size is read.
  const double colourful = meanSaturation(ours, floorArea);
  ASSERT_TRUE(press(XK_t, [&] { return meanSaturation(shot(), floorArea) < colourful / 3; }))
      << "T did not turn the floor grey-white";
  const Image oursPlain = restingShot("ours-at-rest-textures-off");
  ASSERT_NO_FATAL_FAILURE(expectExitOnEscape());

  const std::optional<Image> theirShot = peerShot({}, "peer-at-rest");
  // The engine multisamples only through the window's pixel format, and some drivers offer
  // none on a virtual display (Debian 13's Mesa on Xvfb), while ours multisamples off screen.
  if (!theirShot && peerError.find("multisampling, not") != std::string::npos) {
    GTEST_SKIP() << "the peer cannot have our multisampling on this display: " << peerError;
  }
  ASSERT_TRUE(theirShot.has_value()) << "no peer window; standard error: " << peerError;
  const std::optional<Image> theirPlainShot =
      peerShot({"--textures-off"}, "peer-at-rest-textures-off");
  ASSERT_TRUE(theirPlainShot.has_value()) << "no peer window; standard error: " << peerError;
  const Image& theirs = *theirShot;
  const Image& theirsPlain = *theirPlainShot;
  ASSERT_EQ(theirs.width, ours.width);
  ASSERT_EQ(theirs.height, ours.height);

  const Region window{0, 0, ours.width, ours.height};
  const double picture = peakSignalToNoise(ours, withFigureOf(theirs, ours), window);
  const double plainPicture =
      peakSignalToNoise(oursPlain, withFigureOf(theirsPlain, oursPlain), window);
  EXPECT_GE(picture, leastPsnr);
  EXPECT_NEAR(litShare(theirs), litShare(ours), mostLitShareDifference);
  // The floor fills the window below the text in both.
  EXPECT_GT(litShare(ours), 0.5);
  const std::optional<Extent> ball = ballExtent(oursPlain, Region{0, 0, 960, 540});
  const std::optional<Extent> theirBall = ballExtent(theirsPlain, Region{0, 0, 960, 540});
  ASSERT_TRUE(ball.has_value());
  ASSERT_TRUE(theirBall.has_value());
  EXPECT_NEAR(theirBall->width, ball->width, mostBallSizeDifference);
  EXPECT_NEAR(theirBall->height, ball->height, mostBallSizeDifference);
  EXPECT_GT(ball->width, 200);
  EXPECT_GE(plainPicture, leastPsnr);
  std::printf(
      "peer against ours at rest: PSNR %.1f dB (%.1f dB with the textures off), floor and ball "
      "%.4f and %.4f of the window, ball %dx%d and %dx%d\n",
      picture, plainPicture, litShare(ours), litShare(theirs), ball->width, ball->height,
      theirBall->width, theirBall->height);
  // Below the text the frames are nearly the same, whatever frame rate the text shows.
  EXPECT_LT(meanDifference(ours, theirs, belowText), 1.0);
}

}  // namespace
}  // namespace rollwisp::e2e
