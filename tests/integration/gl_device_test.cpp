/*
 * Exercises the OpenGL device through its Direct3D-like interface and compares what comes back
 * with the driver's own answers, the window's size or pixels read from the presented frame. A test
 * asks system_ about modes and sample counts before a device exists, then calls createDevice,
 * after which device_ makes the resources and the raw GL calls have a context to run in. State is
 * shared through the fixture: params_ carries the back buffer's size into a reset and out again,
 * and files_ holds the broken or made-up content files. Shipped content is named by paths relative
 * to the working directory, so the tests must run where Content is found.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/file_bytes.hpp"
#include "gl/gl_api.hpp"
#include "gl/gl_device.hpp"
#include "gl/gl_render_targets.hpp"
#include "gl/gl_texture.hpp"
#include "gl_test_window.hpp"
#include "support/gl_read_back.hpp"
#include "temporary_files.hpp"

namespace rollwisp::gl {
namespace {

// Asks twice, first for how many sample counts the driver has for the format, then for the counts
// themselves, which OpenGL gives in descending order. A format without multisampling leaves the
// list empty. Needs a current context, so call it after createDevice.
std::vector<GLint> driverSamples(GLenum format) {
  GLint count = 0;
  glGetInternalformativ(GL_RENDERBUFFER, format, GL_NUM_SAMPLE_COUNTS, 1, &count);
  std::vector<GLint> samples(static_cast<std::size_t>(count));
  glGetInternalformativ(GL_RENDERBUFFER, format, GL_SAMPLES, count, samples.data());
  return samples;
}

// Adds the choice of a sample count and temporary content files to the shared device fixture.
class GlDeviceTest : public GlDeviceFixture {
 protected:
  // The strongest count both formats accept with equal levels, as the device module picks it.
  std::uint32_t pickSamples() {
    // Counts down, so the first count that passes is the strongest. With color counts 8, 4, 2 and
    // depth counts 4, 2 the loop passes over 8, where depth is refused, and returns 4.
    for (std::uint32_t n = 16; n >= 2; --n) {
      std::uint32_t colorLevels = 0;
      std::uint32_t depthLevels = 0;
      // Both formats must accept the same count because color and depth are attached to one
      // framebuffer. The level counts must agree too, as a quality level taken for one has to
      // exist for the other.
      if (!failed(system_->checkDeviceMultiSampleType(defaultAdapter, DeviceType::hal,
                                                      Format::x8r8g8b8, true, n, &colorLevels)) &&
          !failed(system_->checkDeviceMultiSampleType(defaultAdapter, DeviceType::hal,
                                                      Format::d24s8, true, n, &depthLevels)) &&
          colorLevels == depthLevels) {
        return n;
      }
    }
    // No count from 2 to 16 suits both formats; the result goes to createDevice as a sample count
    // of none.
    return 0;
  }

  // Gives back the path of the written file, which the tests hand to the loaders and look for in
  // error messages.
  std::string writeFile(const std::string& name, const std::string& text) {
    return files_.write(name, text);
  }

  TemporaryFiles files_{"rollwisp_gl_"};
};

// Works out the strongest shared count a second time from the driver's raw lists, so that the
// system's answers are checked against a source that does not pass through them.
TEST_F(GlDeviceTest, ChosenMultisampleCountIsOneTheDriverSupportsForBothFormats) {
  const std::uint32_t samples = pickSamples();
  // The count is picked before the device exists, from system_ alone; the driver's lists below
  // need the device's context, so this call has to stand between the two.
  createDevice(samples);
  const std::vector<GLint> color = driverSamples(windowColorFormat());
  const std::vector<GLint> depth = driverSamples(GL_DEPTH24_STENCIL8);
  ASSERT_FALSE(color.empty()) << "llvmpipe offers multisampling";
  // Both lists are strongest first; the choice is the strongest count they share.
  GLint strongestShared = 0;
  for (GLint n : color) {
    // Capped at 16, where pickSamples starts. A driver that also lists 32 for both formats would
    // otherwise make the two results differ.
    if (std::find(depth.begin(), depth.end(), n) != depth.end() && n <= 16) {
      strongestShared = std::max(strongestShared, n);
    }
  }
  EXPECT_EQ(static_cast<GLint>(samples), strongestShared);

  for (std::uint32_t n = 2; n <= 16; ++n) {
    SCOPED_TRACE(n);
    // Preset to 7, which neither outcome gives, so the check below shows that the call writes the
    // level count on refusal as well as on success.
    std::uint32_t levels = 7;
    const HResult result = system_->checkDeviceMultiSampleType(defaultAdapter, DeviceType::hal,
                                                               Format::x8r8g8b8, true, n, &levels);
    const bool listed = std::find(color.begin(), color.end(), static_cast<GLint>(n)) != color.end();
    EXPECT_EQ(!failed(result), listed);
    // An accepted count has one quality level, a refused one has 0. For a driver that lists only
    // 4, the loop expects 0 for 2 and 3, 1 for 4 and 0 again from 5 on.
    EXPECT_EQ(levels, listed ? 1u : 0u);
  }
  std::uint32_t levels = 0;
  // No multisampling counts as a supported type with one level, even for the depth format.
  EXPECT_EQ(system_->checkDeviceMultiSampleType(defaultAdapter, DeviceType::hal, Format::d24s8,
                                                true, multisampleNone, &levels),
            okResult);
  EXPECT_EQ(levels, 1u);
  // A format that is refused as a surface fails even with a sample count that other formats may
  // accept.
  EXPECT_TRUE(failed(system_->checkDeviceMultiSampleType(defaultAdapter, DeviceType::hal,
                                                         Format::r8g8b8, true, 4, &levels)));
}

// Compares the reported mode with SDL's answer for the first display, and the anisotropy caps with
// the driver's limit, except on software rasterizers.
TEST_F(GlDeviceTest, ReportsDesktopModeAndAnisotropy) {
  DisplayMode mode;
  ASSERT_EQ(system_->getAdapterDisplayMode(defaultAdapter, mode), okResult);
  SDL_DisplayMode desktop{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  EXPECT_EQ(mode.width, static_cast<std::uint32_t>(desktop.w));
  EXPECT_EQ(mode.height, static_cast<std::uint32_t>(desktop.h));
  EXPECT_EQ(mode.format, Format::x8r8g8b8);

  createDevice(multisampleNone);
  DeviceCaps caps;
  ASSERT_EQ(device_->getDeviceCaps(caps), okResult);
  // Stays 0 if the driver does not know the query, since a GL call that fails writes nothing; the
  // hardware branch then stops at its assertion instead of comparing with garbage.
  GLfloat driverMax = 0.0f;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &driverMax);
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // The renderer's name decides which expectation holds, because a software rasterizer may well
  // report a large limit of its own that the device must not pass on.
  if (renderer.find("llvmpipe") != std::string::npos ||
      renderer.find("softpipe") != std::string::npos) {
    // The software rasterizer's anisotropic filtering is too slow to use: reported as none.
    EXPECT_EQ(caps.rasterCaps & rasterCapsAnisotropy, 0u);
    // 1 stands for no anisotropy, in step with the missing caps bit.
    EXPECT_EQ(caps.maxAnisotropy, 1u);
  } else {
    ASSERT_GT(driverMax, 1.0f);
    EXPECT_NE(caps.rasterCaps & rasterCapsAnisotropy, 0u);
    // The limit is a float in GL and an integer in the caps: 16.0 must come back as 16.
    EXPECT_EQ(caps.maxAnisotropy, static_cast<std::uint32_t>(driverMax));
  }
}

// As on Direct3D 9: a windowed back buffer asked for as 0 x 0 takes the window's size, and the
// parameters give that size back; a window that changes its size is the shell's to see, which
// resets the device with the new size.
TEST_F(GlDeviceTest, TakesTheWindowsSizeForNoneAndTheSizeGivenOnReset) {
  createDevice(pickSamples());
  // Creation writes the size it took back into params_, so these compare the device's answer and
  // not the zeros that were asked for.
  EXPECT_EQ(params_.backBufferWidth, static_cast<std::uint32_t>(windowWidth));
  EXPECT_EQ(params_.backBufferHeight, static_cast<std::uint32_t>(windowHeight));
  EXPECT_EQ(device_->testCooperativeLevel(), okResult);
  ASSERT_EQ(device_->clear(0, nullptr, clearTarget | clearZBuffer, 0, 1.0f, 0), okResult);
  ASSERT_EQ(device_->present(), okResult);
  // The picture read back has the size of the back buffer, which shows that the size was used and
  // not just reported.
  EXPECT_EQ(readBackPresented(*device_).width, windowWidth);

  // The window now differs from the back buffer, yet the device still reports itself fine: it
  // takes the new size only from the reset that follows.
  ASSERT_TRUE(resizeWindow(400, 240));
  EXPECT_EQ(device_->testCooperativeLevel(), okResult) << "the device looked for the size itself";
  params_.backBufferWidth = 400;
  params_.backBufferHeight = 240;
  ASSERT_EQ(device_->reset(params_), okResult);
  EXPECT_EQ(device_->testCooperativeLevel(), okResult);
  ASSERT_EQ(device_->clear(0, nullptr, clearTarget, 0xFF00FF00u, 1.0f, 0), okResult);
  ASSERT_EQ(device_->present(), okResult);
  const ReadBackImage image = readBackPresented(*device_);
  ASSERT_EQ(image.width, 400);
  ASSERT_EQ(image.height, 240);
  // The green byte of the middle pixel: row 120, column 200 of a 400 pixel wide image is pixel
  // 48200, and its green lies one byte in, at 192801. The clear colour is laid out as alpha, red,
  // green, blue, so 0xFF00FF00 is opaque green.
  EXPECT_EQ(image.rgba[(120 * 400 + 200) * 4 + 1], 255);

  ASSERT_TRUE(resizeWindow(352, 200));
  // params_ still holds 400 x 240 from the last reset. Without these zeros the device would keep
  // that size instead of asking the window, which is now 352 x 200.
  params_.backBufferWidth = 0;
  params_.backBufferHeight = 0;
  ASSERT_EQ(device_->reset(params_), okResult);
  EXPECT_EQ(params_.backBufferWidth, 352u);
  EXPECT_EQ(params_.backBufferHeight, 200u);
  EXPECT_EQ(device_->testCooperativeLevel(), okResult);
  ASSERT_EQ(device_->clear(0, nullptr, clearTarget, 0xFF00FF00u, 1.0f, 0), okResult);
  ASSERT_EQ(device_->present(), okResult);
  EXPECT_EQ(readBackPresented(*device_).width, 352);

  // Full screen takes the given size whatever the window's.
  PresentParameters fullScreen = params_;
  // Changed on a copy, so params_ keeps the windowed parameters. The window is still 352 x 200,
  // which makes a result of 640 x 360 proof that its size was not consulted.
  fullScreen.windowed = false;
  fullScreen.backBufferWidth = 640;
  fullScreen.backBufferHeight = 360;
  EXPECT_EQ(device_->testCooperativeLevel(), okResult);
  ASSERT_EQ(device_->reset(fullScreen), okResult);
  EXPECT_EQ(device_->testCooperativeLevel(), okResult);
  ASSERT_EQ(device_->clear(0, nullptr, clearTarget, 0xFFFF0000u, 1.0f, 0), okResult);
  ASSERT_EQ(device_->present(), okResult);
  const ReadBackImage full = readBackPresented(*device_);
  EXPECT_EQ(full.width, 640);
  EXPECT_EQ(full.height, 360);
  // The red byte of the first pixel, after a clear to opaque red.
  EXPECT_EQ(full.rgba[0], 255);
}

// Single-sampled frames go straight into the window's framebuffer where it has the depth and
// stencil the scene needs; a window without them gets a back buffer of the device's own. Either
// way the frame drawn is the frame shown, into a buffer with depth.
TEST_F(GlDeviceTest, SingleSampledFramesGoStraightIntoAWindowWithDepthAndStencil) {
  // The second case replaces the window, so the cases run in this order: the first relies on the
  // one the fixture made.
  struct Case {
    const char* name;
    bool windowDepthStencil;
  };
  for (const Case c : {Case{"window with depth and stencil", true},
                       Case{"window with SDL's default buffers", false}}) {
    SCOPED_TRACE(c.name);
    // SDL reads these attributes when it creates a window, so an existing one cannot be changed to
    // lack a stencil. The old window is destroyed and the attributes are set before the new one is
    // made.
    if (!c.windowDepthStencil) {
      SDL_DestroyWindow(window_);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
      SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
      window_ = SDL_CreateWindow("Rollwisp test", 0, 0, windowWidth, windowHeight,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      ASSERT_NE(window_, nullptr) << SDL_GetError();
      // params_ still names the destroyed window; the device must be made on the new one.
      params_.deviceWindow = reinterpret_cast<WindowHandle>(window_);
    }
    createDevice(multisampleNone);
    // Belongs to the device and ends with it, so it must not be used after the reset of device_ at
    // the end of the case. The cast throws if the device is of another class.
    const auto& targets = dynamic_cast<GlDevice&>(*device_).renderTargets();
    EXPECT_EQ(targets.inWindow(), c.windowDepthStencil);
    // Green, then red in the quarter a rectangle names by rows from the top.
    ASSERT_EQ(device_->clear(0, nullptr, clearTarget | clearZBuffer, 0xFF00FF00u, 0.5f, 0),
              okResult);
    // Left, top, right, bottom: the lower left quarter when rows count from the top. GL counts
    // them from the bottom, so a rectangle passed on unflipped would colour the upper left quarter
    // instead.
    const Rect corner{0, windowHeight / 2, windowWidth / 2, windowHeight};
    ASSERT_EQ(device_->clear(1, &corner, clearTarget, 0xFFFF0000u, 1.0f, 0), okResult);
    ASSERT_EQ(device_->present(), okResult);
    const ReadBackImage image = readBackPresented(*device_);
    ASSERT_EQ(image.width, windowWidth);
    ASSERT_EQ(image.height, windowHeight);
    // Points at the four bytes of a pixel, red first, with y counted from the top.
    const auto at = [&](int x, int y) {
      return &image.rgba[(static_cast<std::size_t>(y) * windowWidth + x) * 4];
    };
    // The middle of the lower left quarter. It would be green if the rectangle had been taken from
    // the bottom, and the point checked next, in the upper right, lies outside the rectangle
    // either way.
    EXPECT_EQ(at(windowWidth / 4, windowHeight * 3 / 4)[0], 255) << "the red quarter";
    EXPECT_EQ(at(windowWidth * 3 / 4, windowHeight / 4)[1], 255) << "green elsewhere";
    EXPECT_EQ(at(windowWidth * 3 / 4, windowHeight / 4)[0], 0);
    GLint depthBits = 0;
    // A window's own framebuffer names its depth buffer GL_DEPTH, a framebuffer object
    // GL_DEPTH_ATTACHMENT. The wrong name is a GL error that leaves depthBits at 0, so the name
    // follows where the frame is drawn.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets.drawFramebuffer());
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER,
                                          targets.inWindow() ? GL_DEPTH : GL_DEPTH_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    // 24 is wanted in both cases, although the second window was asked for just 16 bits: there the
    // depth comes from the device's own buffer.
    EXPECT_EQ(depthBits, 24) << "the back buffer the frame is drawn into has depth";
    // The device goes before the next case destroys the window that its context draws into.
    device_.reset();
  }
}

// A depth clear may fill the stencil too while it holds nothing that was set, but never a stencil
// value cleared since the last present.
TEST_F(GlDeviceTest, DepthClearKeepsAStencilValueSetSinceThePresent) {
  createDevice(multisampleNone);
  auto* glDevice = dynamic_cast<GlDevice*>(device_.get());
  ASSERT_NE(glDevice, nullptr);
  // Reads one stencil value from the buffer the frame is drawn into. Here y counts from the
  // bottom, as GL does, unlike the rows of a Rect.
  const auto stencilAt = [&](int x, int y) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, glDevice->renderTargets().drawFramebuffer());
    GLubyte value = 0;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
    return static_cast<int>(value);
  };
  constexpr std::uint32_t clearStencil = 0x4;
  // Starts a new frame, so that the stencil value cleared next counts as set since the present.
  ASSERT_EQ(device_->present(), okResult);
  ASSERT_EQ(device_->clear(0, nullptr, clearTarget | clearZBuffer | clearStencil, 0, 1.0f, 7),
            okResult);
  // Passes 0 as the stencil value without asking for a stencil clear. A device that filled depth
  // and stencil together here would leave 0 where 7 is expected.
  ASSERT_EQ(device_->clear(0, nullptr, clearZBuffer, 0, 0.5f, 0), okResult);
  EXPECT_EQ(stencilAt(10, 10), 7);
  const Rect rect{0, 0, 20, 20};
  // The same with a rectangle, which the device may clear by another route than the whole buffer.
  ASSERT_EQ(device_->clear(1, &rect, clearZBuffer, 0, 1.0f, 0), okResult);
  // GL row windowHeight - 10 is the tenth row from the top, so the point lies inside the rectangle
  // of 20 rows just cleared.
  EXPECT_EQ(stencilAt(10, windowHeight - 10), 7);
  // A stencil read from a framebuffer without one raises an error, so this also vouches for the
  // values read above.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Takes the device through a reset that cannot succeed, calls it in the state this leaves, and
// then resets it with good parameters.
TEST_F(GlDeviceTest, FailedResetLeavesTheDeviceAwaitingAnotherThatSucceeds) {
  createDevice(multisampleNone);
  PresentParameters impossible = params_;
  impossible.windowed = false;
  // 1048576 pixels a side, beyond what a driver can allocate. Full screen makes the device take
  // the size as given, and the copy leaves params_ fit for the second reset.
  impossible.backBufferWidth = 1u << 20;
  impossible.backBufferHeight = 1u << 20;
  EXPECT_TRUE(failed(device_->reset(impossible)));
  // Not reset, rather than lost: the caller may try again at once.
  EXPECT_EQ(device_->testCooperativeLevel(), deviceNotReset);
  // Drawing on the device without a back buffer does nothing and does not crash.
  EXPECT_FALSE(failed(device_->clear(0, nullptr, clearTarget, 0, 1.0f, 0)));
  EXPECT_FALSE(failed(device_->beginScene()));
  EXPECT_FALSE(failed(device_->endScene()));
  // Clearing and the scene calls pass quietly, so present is the call that tells a drawing loop
  // that no frame was shown.
  EXPECT_EQ(device_->present(), deviceLost);
  // With no back buffer the picture read back is empty.
  EXPECT_EQ(readBackPresented(*device_).width, 0);

  ASSERT_EQ(device_->reset(params_), okResult);
  EXPECT_EQ(device_->testCooperativeLevel(), okResult);
  EXPECT_EQ(device_->present(), okResult);
}

// Only the top level is written through the surface, but distant surfaces sample the lower
// levels: every level must hold the colour written, not undefined (black) texels.
TEST_F(GlDeviceTest, TextureWrittenThroughItsSurfaceHoldsTheColourAtEveryLevel) {
  // mipLevels is what the caller asks for, 0 meaning the full chain, and levels is how many must
  // result. 4 x 2 with 0 gives 4 x 2, 2 x 1 and 1 x 1, so 3, while 4 x 4 with 2 stops at 2 x 2.
  struct Case {
    std::uint32_t width, height, mipLevels;
    GLint levels;
  };
  const Case cases[] = {{2, 2, 0, 2}, {4, 2, 0, 3}, {4, 4, 2, 2}, {2, 2, 1, 1}};
  createDevice(multisampleNone);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " mips " +
                 std::to_string(c.mipLevels));
    std::unique_ptr<Texture> texture;
    ASSERT_EQ(device_->createTexture(c.width, c.height, c.mipLevels, 0, Format::x8r8g8b8,
                                     Pool::managed, texture),
              okResult);
    std::unique_ptr<Surface> surface;
    ASSERT_EQ(texture->getSurfaceLevel(0, surface), okResult);
    LockedRect locked;
    ASSERT_EQ(surface->lockRect(locked, 0), okResult);
    // B, G, R, X as Direct3D lays out X8R8G8B8.
    const std::uint8_t texel[4] = {0x40, 0x80, 0xC0, 0xFF};
    for (std::uint32_t y = 0; y < c.height; ++y) {
      for (std::uint32_t x = 0; x < c.width; ++x) {
        // Rows are stepped by the pitch, which may be larger than four bytes times the width.
        std::memcpy(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch + x * 4, texel, 4);
      }
    }
    // The written texels count from the unlock on; the levels are read back through GL only after
    // it.
    ASSERT_EQ(surface->unlockRect(), okResult);

    glBindTexture(GL_TEXTURE_2D, dynamic_cast<GlTexture&>(*texture).name());
    GLint maxLevel = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    // GL holds the index of the last level, not the number of levels. Left at its default of 1000,
    // it would make a shortened chain incomplete, and such a texture samples as black.
    ASSERT_EQ(maxLevel, c.levels - 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (GLint level = 0; level < c.levels; ++level) {
      GLint width = 0;
      GLint height = 0;
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
      // Each level halves the one above and stops at 1: a height of 2 at level 2 shifts to 0 and
      // is raised to 1.
      ASSERT_EQ(width, std::max(1, static_cast<GLint>(c.width) >> level)) << "level " << level;
      ASSERT_EQ(height, std::max(1, static_cast<GLint>(c.height) >> level)) << "level " << level;
      std::vector<std::uint8_t> texels(static_cast<std::size_t>(width * height) * 4);
      // Read as blue, green, red, alpha, the order in which the texels were written, so the bytes
      // compare directly.
      glGetTexImage(GL_TEXTURE_2D, level, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
      for (std::size_t i = 0; i < texels.size(); i += 4) {
        // Compares three of the four bytes, as the X byte carries no colour.
        ASSERT_EQ(std::memcmp(&texels[i], texel, 3), 0)
            << "level " << level << " texel " << i / 4 << ": " << int{texels[i]} << ","
            << int{texels[i + 1]} << "," << int{texels[i + 2]};
      }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  // A lower texel is the rounded mean of the texels above it.
  std::unique_ptr<Texture> texture;
  ASSERT_EQ(device_->createTexture(2, 2, 0, 0, Format::x8r8g8b8, Pool::managed, texture), okResult);
  std::unique_ptr<Surface> surface;
  ASSERT_EQ(texture->getSurfaceLevel(0, surface), okResult);
  LockedRect locked;
  ASSERT_EQ(surface->lockRect(locked, 0), okResult);
  const std::uint8_t four[16] = {0,   10, 200, 255, 64,  10, 201, 255,
                                 128, 10, 202, 255, 255, 11, 202, 255};
  for (std::uint32_t row = 0; row < 2; ++row) {
    // Copies 8 bytes a row, two texels of 4, again stepping the target by the pitch.
    std::memcpy(static_cast<std::uint8_t*>(locked.bits) + row * locked.pitch, four + row * 8, 8);
  }
  ASSERT_EQ(surface->unlockRect(), okResult);
  glBindTexture(GL_TEXTURE_2D, dynamic_cast<GlTexture&>(*texture).name());
  std::uint8_t mean[4] = {};
  glGetTexImage(GL_TEXTURE_2D, 1, GL_BGRA, GL_UNSIGNED_BYTE, mean);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Blue tells rounding from cutting off, which would give 111. Green and red have fractions of a
  // quarter and would come out one higher if the mean were rounded up.
  EXPECT_EQ(int{mean[0]}, 112);  // 447 / 4 = 111.75
  EXPECT_EQ(int{mean[1]}, 10);   // 41 / 4 = 10.25
  EXPECT_EQ(int{mean[2]}, 201);  // 805 / 4 = 201.25
}

// Gives each loader a missing, an empty, a cut and a malformed file, and requires a failure that
// leaves the caller's pointer null.
TEST_F(GlDeviceTest, BrokenContentFilesFailCleanly) {
  createDevice(multisampleNone);
  const auto dds = readFileBytes("Content/Textures/ball_decal_map.dds");
  const auto mesh = readFileBytes("Content/Models/ball.x");
  const auto fx = readFileBytes("Content/Shaders/blinn_phong.fx");
  // Without the shipped files the broken variants below could not be made, so the test stops here.
  ASSERT_TRUE(dds && mesh && fx);
  const std::string ddsText(dds->begin(), dds->end());
  std::string ddsCorrupt = ddsText;
  ddsCorrupt[88] = 24;  // a bit count the reader does not take
  const std::string meshText(mesh->begin(), mesh->end());
  const std::string fxText(fx->begin(), fx->end());

  const std::string missing = "Content/does_not_exist";
  // The cut file keeps its first 5000 bytes, so the 128 byte header is whole and the texel data
  // ends early. This needs a shipped texture longer than that, or nothing would be cut.
  for (const std::string& path :
       {missing, writeFile("empty.dds", ""), writeFile("cut.dds", ddsText.substr(0, 5000)),
        writeFile("bad.dds", ddsCorrupt)}) {
    SCOPED_TRACE(path);
    std::unique_ptr<Texture> texture;
    EXPECT_TRUE(failed(device_->createTextureFromFile(path.c_str(), texture)));
    EXPECT_EQ(texture, nullptr);
  }
  // The malformed mesh announces 12 vertices and ends within the first, so the count cannot be
  // trusted to match the data.
  for (const std::string& path :
       {missing, writeFile("empty.x", ""), writeFile("cut.x", meshText.substr(0, 3000)),
        writeFile("bad.x", "xof 0303txt 0032\nMesh { 12; 1;2;")}) {
    SCOPED_TRACE(path);
    std::unique_ptr<Mesh> loaded;
    EXPECT_TRUE(failed(device_->loadMeshFromX(path.c_str(), meshManaged, loaded)));
    EXPECT_EQ(loaded, nullptr);
  }
  {
    // A missing file fails without a message buffer, whereas a file that was read and refused
    // comes with one. Callers must therefore check errors before they read it.
    std::unique_ptr<Effect> effect;
    std::unique_ptr<MessageBuffer> errors;
    EXPECT_TRUE(failed(device_->createEffectFromFile(missing.c_str(), 0x900, effect, errors)));
    EXPECT_EQ(effect, nullptr);
    EXPECT_EQ(errors, nullptr);
  }
  // The last file's bytes are given with their length, 7, because they include zeros, at the first
  // of which a plain C string would end.
  for (const std::string& path :
       {writeFile("empty.fx", ""), writeFile("cut.fx", fxText.substr(0, fxText.size() / 2)),
        writeFile("bad.fx", std::string("\x7f\x45LF\0\0\x01", 7))}) {
    SCOPED_TRACE(path);
    std::unique_ptr<Effect> effect;
    std::unique_ptr<MessageBuffer> errors;
    EXPECT_TRUE(failed(device_->createEffectFromFile(path.c_str(), 0x900, effect, errors)));
    EXPECT_EQ(effect, nullptr);
    ASSERT_NE(errors, nullptr);
    const auto* text = static_cast<const char*>(errors->bufferPointer());
    // The buffer's size counts the closing zero, so its text can be used as a C string.
    EXPECT_EQ(std::strlen(text) + 1, errors->bufferSize());
    EXPECT_NE(std::string(text).find(path), std::string::npos) << text;
  }
}

// A file past the size cap, a device that never ends, a pipe that never opens and a folder are
// refused before anything is read, as a missing file is.
TEST_F(GlDeviceTest, ContentThatIsTooLargeOrNoFileIsRefusedUnread) {
  // Each path goes to every loader whatever its ending, since the refusal must come from the kind
  // or size of the file and not from its format.
  createDevice(multisampleNone);
  const std::string oversize = writeFile("oversize.dds", "");
  std::filesystem::resize_file(oversize, maxContentFileBytes + 1);  // sparse: no disk used
  // Written and removed again just to get a path in the temporary folder: mkfifo fails if the name
  // is taken. Opening a pipe for reading normally blocks until a writer comes, so a loader that
  // tried would hang the test.
  const std::string pipe = writeFile("pipe.x", "");
  std::filesystem::remove(pipe);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // An effect has a cap of its own: it is compiled whole.
  const std::string oversizeEffect = writeFile("oversize.fx", "");
  // One byte past the effect cap, which is below the general one.
  std::filesystem::resize_file(oversizeEffect, maxEffectFileBytes + 1);
  {
    std::unique_ptr<Effect> effect;
    std::unique_ptr<MessageBuffer> errors;
    EXPECT_TRUE(
        failed(device_->createEffectFromFile(oversizeEffect.c_str(), 0x900, effect, errors)));
    EXPECT_EQ(errors, nullptr);
    // The general reader still takes this file, which shows that the effect loader refused it for
    // its own, smaller cap.
    EXPECT_TRUE(readFileBytes(oversizeEffect.c_str()).has_value());
  }
  for (const std::string& path :
       {oversize, std::string("/dev/zero"), pipe, std::string("Content")}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(readFileBytes(path.c_str()).has_value());
    std::unique_ptr<Texture> texture;
    EXPECT_TRUE(failed(device_->createTextureFromFile(path.c_str(), texture)));
    std::unique_ptr<Mesh> mesh;
    EXPECT_TRUE(failed(device_->loadMeshFromX(path.c_str(), meshManaged, mesh)));
    std::unique_ptr<Effect> effect;
    std::unique_ptr<MessageBuffer> errors;
    EXPECT_TRUE(failed(device_->createEffectFromFile(path.c_str(), 0x900, effect, errors)));
    // No message, as for a missing file: nothing was read that a message could be about.
    EXPECT_EQ(errors, nullptr);
  }
  std::filesystem::remove(pipe);
}

TEST_F(GlDeviceTest, CompilerMessagesPointAtTheEffectFileLine) {
  createDevice(multisampleNone);
  const std::string path = writeFile("typo.fx",
                                     "shared {\n"
                                     "uniform vec4 tint;\n"
                                     "}\n"
                                     "vertex V {\n"
                                     "void main() { gl_Position = vec4(0.0); }\n"
                                     "}\n"
                                     "fragment F {\n"
                                     "out vec4 c;\n"
                                     "void main() {\n"
                                     "  c = tint * undeclaredThing;\n"
                                     "}\n"
                                     "}\n"
                                     "technique T { pass p0 { vertex = V; fragment = F; } }\n");
  std::unique_ptr<Effect> effect;
  std::unique_ptr<MessageBuffer> errors;
  ASSERT_TRUE(failed(device_->createEffectFromFile(path.c_str(), 0x900, effect, errors)));
  ASSERT_NE(errors, nullptr);
  const std::string text = static_cast<const char*>(errors->bufferPointer());
  EXPECT_NE(text.find(path + ":10("), std::string::npos) << text;
  EXPECT_NE(text.find("undeclaredThing"), std::string::npos) << text;
}

TEST_F(GlDeviceTest, ShippedMeshHoldsTheFilesVerticesAndTriangles) {
  createDevice(multisampleNone);
  std::unique_ptr<Mesh> mesh;
  ASSERT_EQ(device_->loadMeshFromX("Content/Models/ball.x", meshManaged, mesh), okResult);
  // Two half spheres of 16 segments and 16 stacks, as the generator writes them.
  EXPECT_EQ(mesh->numVertices(), 574u);
  // These numbers are tied to the shipped file. When the ball is generated anew with other
  // segments or stacks they change, as does the vertex count in the unlock test.
  EXPECT_EQ(mesh->numFaces(), 960u);
  EXPECT_EQ(mesh->numBytesPerVertex(), 32u);
}

// The loader ignores what the unlocks return: one with nothing locked has nothing to hand over
// and succeeds, and a second lock while locked is still refused.
TEST_F(GlDeviceTest, UnlockWithNothingLockedSucceedsAndChangesNothing) {
  // Runs the same sequence on a vertex buffer, a mesh and a texture's surface: unlock with nothing
  // locked, lock, a refused second lock, unlock.
  createDevice(multisampleNone);
  std::unique_ptr<VertexBuffer> buffer;
  ASSERT_EQ(device_->createVertexBuffer(16, 0, 0, Pool::managed, buffer), okResult);
  EXPECT_EQ(buffer->unlock(), okResult);
  void* data = nullptr;
  ASSERT_EQ(buffer->lock(0, 0, &data, 0), okResult);
  // The refused lock gets a pointer of its own, so it cannot disturb the one the first lock gave.
  void* again = nullptr;
  EXPECT_TRUE(failed(buffer->lock(0, 0, &again, 0)));
  EXPECT_EQ(buffer->unlock(), okResult);
  // Unlocked once more after a real lock, which must be as harmless as the unlock before it.
  EXPECT_EQ(buffer->unlock(), okResult);

  std::unique_ptr<Mesh> mesh;
  ASSERT_EQ(device_->loadMeshFromX("Content/Models/ball.x", meshManaged, mesh), okResult);
  EXPECT_EQ(mesh->unlockVertexBuffer(), okResult);
  ASSERT_EQ(mesh->lockVertexBuffer(0, &data), okResult);
  EXPECT_TRUE(failed(mesh->lockVertexBuffer(0, &again)));
  EXPECT_EQ(mesh->unlockVertexBuffer(), okResult);
  // The vertex count is still the file's, so the spare unlocks did not disturb the mesh.
  EXPECT_EQ(mesh->numVertices(), 574u);

  std::unique_ptr<Texture> texture;
  ASSERT_EQ(device_->createTexture(2, 2, 0, 0, Format::x8r8g8b8, Pool::managed, texture), okResult);
  std::unique_ptr<Surface> surface;
  ASSERT_EQ(texture->getSurfaceLevel(0, surface), okResult);
  EXPECT_EQ(surface->unlockRect(), okResult);
  LockedRect locked;
  ASSERT_EQ(surface->lockRect(locked, 0), okResult);
  EXPECT_TRUE(failed(surface->lockRect(locked, 0)));
  EXPECT_EQ(surface->unlockRect(), okResult);
}

// A pass with a switch draws with the build that defines it while its parameter is above 0.
TEST_F(GlDeviceTest, SwitchedPassDrawsWithTheBuildItsParameterChooses) {
  // Draws one quad over the whole picture for a series of parameter values and reads the middle
  // pixel to tell which of the two builds drew it.
  createDevice(multisampleNone);
  const std::string path =
      writeFile("switch.fx",
                "shared {\n"
                "uniform float level;\n"
                "}\n"
                "vertex V {\n"
                "layout(location = 0) in vec3 position;\n"
                "void main() { gl_Position = vec4(position, 1.0); }\n"
                "}\n"
                "fragment F {\n"
                "out vec4 c;\n"
                "void main() {\n"
                "#ifdef LIT\n"
                "  c = vec4(0.0, level, 0.0, 1.0);\n"
                "#else\n"
                "  c = vec4(1.0, 0.0, 0.0, 1.0);\n"
                "#endif\n"
                "}\n"
                "}\n"
                "technique T { pass p0 { vertex = V; fragment = F; cull = none;\n"
                "  switch = LIT; switchParameter = level; } }\n");
  std::unique_ptr<Effect> effect;
  std::unique_ptr<MessageBuffer> errors;
  ASSERT_EQ(device_->createEffectFromFile(path.c_str(), 0x900, effect, errors), okResult)
      << (errors ? static_cast<const char*>(errors->bufferPointer()) : "");
  const EffectHandle level = effect->getParameterByName(nullptr, "level");
  ASSERT_NE(level, nullptr);
  const VertexElement elements[] = {{0, 0, declTypeFloat3, declMethodDefault, declUsagePosition, 0},
                                    vertexElementEnd};
  std::unique_ptr<VertexDeclaration> declaration;
  std::unique_ptr<VertexBuffer> quad;
  ASSERT_EQ(device_->createVertexDeclaration(elements, declaration), okResult);
  // 48 bytes: four corners of three floats of 4 bytes.
  ASSERT_EQ(device_->createVertexBuffer(48, 0, 0, Pool::managed, quad), okResult);
  void* data = nullptr;
  ASSERT_EQ(quad->lock(0, 0, &data, 0), okResult);
  // In strip order, upper left, upper right, lower left, lower right, given in clip space, since
  // the vertex shader passes positions through. The depth of 0.5 passes against the cleared 1.0.
  const float corners[12] = {-1, 1, 0.5f, 1, 1, 0.5f, -1, -1, 0.5f, 1, -1, 0.5f};
  std::memcpy(data, corners, sizeof(corners));
  quad->unlock();

  struct Case {
    const char* name;
    bool set;
    float value;
    int red, green;
  };
  // The order matters, as the parameter keeps its value between draws: the unset case must come
  // first, and the last shows that the switch turns on again after being off. At 0 or below, the
  // LIT build would draw black, so red proves that the other build was used.
  const Case cases[] = {{"never set", false, 0, 255, 0},
                        {"above 0", true, 1.0f, 0, 255},
                        {"0", true, 0.0f, 255, 0},
                        {"below 0", true, -2.0f, 255, 0},
                        {"above 0 again", true, 0.5f, 0, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.set) {
      ASSERT_EQ(effect->setFloat(level, c.value), okResult);
    }
    ASSERT_EQ(device_->clear(0, nullptr, clearTarget | clearZBuffer, 0, 1.0f, 0), okResult);
    ASSERT_EQ(device_->beginScene(), okResult);
    device_->setVertexDeclaration(declaration.get());
    // A stride of 12 bytes, one position of three floats.
    device_->setStreamSource(0, quad.get(), 0, 12);
    std::uint32_t passes = 0;
    ASSERT_EQ(effect->begin(passes, 0), okResult);
    ASSERT_EQ(effect->beginPass(0), okResult);
    // Two triangles, which a strip forms from the four corners.
    EXPECT_EQ(device_->drawPrimitive(primitiveTriangleStrip, 0, 2), okResult);
    effect->endPass();
    effect->end();
    device_->endScene();
    ASSERT_EQ(device_->present(), okResult);
    const ReadBackImage image = readBackPresented(*device_);
    const std::size_t middle =
        (static_cast<std::size_t>(image.height / 2) * image.width + image.width / 2) * 4;
    EXPECT_EQ(image.rgba[middle], c.red);
    // Allows a difference of 1 because 0.5 times 255 is 127.5, which may be stored as 127 or 128.
    EXPECT_NEAR(image.rgba[middle + 1], c.green, 1);
  }

  // The parameter must be a uniform of the pass.
  const std::string typo = writeFile("switch_typo.fx",
                                     "vertex V {\n"
                                     "void main() { gl_Position = vec4(0.0); }\n"
                                     "}\n"
                                     "fragment F {\n"
                                     "out vec4 c;\n"
                                     "void main() { c = vec4(1.0); }\n"
                                     "}\n"
                                     "technique T { pass p0 { vertex = V; fragment = F;\n"
                                     "  switch = LIT; switchParameter = levle; } }\n");
  std::unique_ptr<Effect> refused;
  // Drops what the first load may have left, so the message checked below belongs to this one.
  errors.reset();
  ASSERT_TRUE(failed(device_->createEffectFromFile(typo.c_str(), 0x900, refused, errors)));
  ASSERT_NE(errors, nullptr);
  const std::string text = static_cast<const char*>(errors->bufferPointer());
  EXPECT_NE(text.find("'levle' is no uniform of the pass"), std::string::npos) << text;
}

TEST_F(GlDeviceTest, ShippedEffectHasBothTechniquesOfOnePass) {
  createDevice(multisampleNone);
  std::unique_ptr<Effect> effect;
  std::unique_ptr<MessageBuffer> errors;
  ASSERT_EQ(device_->createEffectFromFile("Content/Shaders/blinn_phong.fx", 0x900, effect, errors),
            okResult)
      << (errors ? static_cast<const char*>(errors->bufferPointer()) : "");
  EXPECT_EQ(effect->getTechniqueByName("NoSuchTechnique"), nullptr);
  // A name that is not found gives null, and passing that on fails, so a misspelt technique cannot
  // quietly select another.
  EXPECT_TRUE(failed(effect->setTechnique(nullptr)));
  for (const char* name : {"PerPixelDirectionalLighting", "PerPixelSpotLighting"}) {
    SCOPED_TRACE(name);
    const EffectHandle technique = effect->getTechniqueByName(name);
    ASSERT_NE(technique, nullptr);
    ASSERT_EQ(effect->setTechnique(technique), okResult);
    std::uint32_t passes = 0;
    ASSERT_EQ(effect->begin(passes, 0), okResult);
    EXPECT_EQ(passes, 1u);
    EXPECT_EQ(effect->beginPass(0), okResult);
    EXPECT_EQ(effect->endPass(), okResult);
    // Asked for after pass 0 has ended but before end, so the refusal is due to the index and not
    // to a missing begin.
    EXPECT_TRUE(failed(effect->beginPass(1)));
    EXPECT_EQ(effect->end(), okResult);
  }
  // Every parameter the scene sets is found, each with a handle of its own.
  const char* const names[] = {"worldMatrix",
                               "worldInverseTransposeMatrix",
                               "worldViewProjectionMatrix",
                               "cameraPos",
                               "globalAmbient",
                               "light.dir",
                               "light.pos",
                               "light.ambient",
                               "light.diffuse",
                               "light.specular",
                               "light.spotInnerCone",
                               "light.spotOuterCone",
                               "light.radius",
                               "material.ambient",
                               "material.diffuse",
                               "material.emissive",
                               "material.specular",
                               "material.shininess",
                               "colorMapTexture"};
  // Keeps the handles in the order of names, which the checks after the reset rely on: index 5 is
  // light.dir.
  std::vector<EffectHandle> handles;
  const float value[4] = {1, 2, 3, 4};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const EffectHandle handle = effect->getParameterByName(nullptr, name);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(std::count(handles.begin(), handles.end(), handle), 0);
    handles.push_back(handle);
    // Sends 12 of the 16 bytes to each parameter whatever its type, and the call must succeed for
    // matrices, single floats and the texture too.
    EXPECT_EQ(effect->setValue(handle, value, 12), okResult);
  }
  EXPECT_EQ(effect->getParameterByName(nullptr, "light.colour"), nullptr);
  // A matrix has no member of that name, so a lookup below its handle finds nothing, and must not
  // fall back to light.dir.
  EXPECT_EQ(effect->getParameterByName(handles[0], "dir"), nullptr);
  EXPECT_TRUE(failed(effect->setFloat(nullptr, 1.0f)));
  EXPECT_TRUE(failed(effect->setTexture(nullptr, nullptr)));
  // A technique's handle is no parameter's.
  EXPECT_TRUE(failed(effect->setFloat(effect->getTechniqueByName("PerPixelSpotLighting"), 1.0f)));
  // Lost comes before reset, the order in which a device reset calls for them.
  EXPECT_EQ(effect->onLostDevice(), okResult);
  EXPECT_EQ(effect->onResetDevice(), okResult);
  // Handles outlive the reset.
  EXPECT_EQ(effect->getParameterByName(nullptr, "light.dir"), handles[5]);
  // The old handle must still be accepted, as callers look their handles up once and keep them.
  EXPECT_EQ(effect->setValue(handles[5], value, 12), okResult);
}

}  // namespace
}  // namespace rollwisp::gl
