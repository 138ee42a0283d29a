// Device creation with its multisampling choice and fallbacks, and recovery by reset.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/device.hpp"
#include "program_fixture.hpp"

namespace rollwisp {
namespace {

using Levels = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // samples, levels

// One row of the table: the sample counts each format accepts with their quality levels, then what
// must come out. The type and the sample count part ways only when no count is agreed on, where
// they are 0 and 1.
struct MultisampleCase {
  const char* name;
  Levels backBuffer;
  Levels depthStencil;
  std::uint32_t type;
  std::uint32_t quality;
  std::uint32_t samples;
};

class PickMultisampleTest : public ProgramTest,
                            public testing::WithParamInterface<MultisampleCase> {};

// The fake's table is filled for both formats before the pick. A count missing from one list
// counts as refused by that format, as the row with 16 for the back buffer alone shows.
TEST_P(PickMultisampleTest, TakesTheStrongestCountBothFormatsAgreeOn) {
  const MultisampleCase& c = GetParam();
  for (const auto& [samples, levels] : c.backBuffer) {
    graphics.multisampleLevels[{Format::x8r8g8b8, samples}] = levels;
  }
  for (const auto& [samples, levels] : c.depthStencil) {
    graphics.multisampleLevels[{Format::d24s8, samples}] = levels;
  }
  direct3d = graphics.createGraphicsSystem(sdkVersion);
  // No row expects 99, so a result that was never written fails the checks, also in the rows that
  // expect 0.
  std::uint32_t type = 99;
  std::uint32_t quality = 99;
  pickMultisample(Format::x8r8g8b8, Format::d24s8, true, type, quality);
  EXPECT_EQ(type, c.type);
  EXPECT_EQ(quality, c.quality);
  EXPECT_EQ(msaaSamples, c.samples);
}

// The quality is the agreed number of levels less one: 3 levels give 2, and 0 levels give 0
// instead of wrapping around. In the second row 16 samples have 4 levels against 2 and are passed
// over, so 15 with 1 and 1 wins at quality 0. In "NoneAccepted" 16 differs, and 8 and 4 each stand
// in one list only.
INSTANTIATE_TEST_SUITE_P(
    Adapters, PickMultisampleTest,
    testing::Values(
        MultisampleCase{"EightWithEqualLevels", {{8, 3}, {4, 3}}, {{8, 3}, {4, 3}}, 8, 2, 8},
        MultisampleCase{"UnequalLevelsSkipped", {{16, 4}, {15, 1}}, {{16, 2}, {15, 1}}, 15, 0, 15},
        MultisampleCase{"DepthRefusesTheCount", {{16, 1}, {2, 1}}, {{2, 1}}, 2, 0, 2},
        MultisampleCase{"ZeroLevelsGiveQualityZero", {{4, 0}}, {{4, 0}}, 4, 0, 4},
        MultisampleCase{"NoneAccepted", {{16, 2}, {8, 1}}, {{16, 1}, {4, 1}}, 0, 0, 1},
        MultisampleCase{"NothingSupported", {}, {}, 0, 0, 1}),
    [](const testing::TestParamInfo<MultisampleCase>& info) { return info.param.name; });

// With no levels set up, every candidate is refused and the search runs to its end. The exact list
// of 15 calls also shows that the depth format is not asked about once the back buffer's has
// refused.
TEST_F(ProgramTest, MultisampleCandidatesRunFromSixteenToTwoNeverNonMaskable) {
  direct3d = graphics.createGraphicsSystem(sdkVersion);
  std::uint32_t type = 0;
  std::uint32_t quality = 0;
  pickMultisample(Format::x8r8g8b8, Format::d24s8, true, type, quality);
  std::vector<std::string> expected;
  for (int samples = 16; samples >= 2; --samples) {
    expected.push_back("system.checkDeviceMultiSampleType 0 1 22 1 " + std::to_string(samples));
  }
  EXPECT_EQ(graphics.callsStartingWith("system.checkDeviceMultiSampleType"), expected);
}

TEST_F(ProgramTest, CreatesThePureHardwareDeviceWithThePresentationOfTheWindow) {
  // The format of the display mode must reach the back buffer, so it is set before creation and
  // differs from the one the multisampling tests use.
  graphics.displayMode.format = Format::a8r8g8b8;
  // Two levels in both formats lead to type 4 with quality 1 in the checks below.
  graphics.multisampleLevels[{Format::a8r8g8b8, 4}] = 2;
  graphics.multisampleLevels[{Format::d24s8, 4}] = 2;
  graphics.caps = DeviceCaps{rasterCapsAnisotropy, 16};
  createWindow();

  ASSERT_TRUE(createDevice());
  EXPECT_EQ(graphics.requestedVersion, 32u);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(graphics.callsStartingWith("system.createDevice"),
            std::vector<std::string>{"system.createDevice 0 1 window 0x50"});
  // Asked for with the window's client size as 0 x 0, given back filled in.
  ASSERT_EQ(graphics.createParameters.size(), 1u);
  EXPECT_EQ(graphics.createParameters[0].backBufferWidth, 0u);
  EXPECT_EQ(graphics.createParameters[0].backBufferHeight, 0u);
  const PresentParameters& p = presentParams;
  EXPECT_EQ(p.backBufferWidth, 960u);
  EXPECT_EQ(p.backBufferHeight, 540u);
  EXPECT_EQ(p.backBufferFormat, Format::a8r8g8b8);
  EXPECT_EQ(p.backBufferCount, 1u);
  EXPECT_EQ(p.multiSampleType, 4u);
  EXPECT_EQ(p.multiSampleQuality, 1u);
  EXPECT_EQ(p.swapEffect, 1u);
  EXPECT_EQ(p.deviceWindow, mainWindow);
  EXPECT_TRUE(p.windowed);
  EXPECT_TRUE(p.enableAutoDepthStencil);
  EXPECT_EQ(p.autoDepthStencilFormat, Format::d24s8);
  EXPECT_EQ(p.flags, 2u);
  EXPECT_EQ(p.fullScreenRefreshRateInHz, 0u);
  EXPECT_EQ(p.presentationInterval, 0x80000000u);
  // The device was created with these parameters.
  EXPECT_EQ(graphics.createParameters[0].multiSampleType, 4u);
  EXPECT_EQ(msaaSamples, 4u);
  EXPECT_EQ(maxAnisotropy, 16u);
}

TEST_F(ProgramTest, VerticalSyncPresentsAtTheDefaultInterval) {
  // Set before the device is created, because creation fills in the presentation interval; without
  // it the interval is 0x80000000, as in the test above.
  verticalSync = true;
  createWindowAndDevice();
  EXPECT_EQ(presentParams.presentationInterval, 0u);
}

TEST_F(ProgramTest, RefusedHardwareDeviceFallsBackToSoftwareVertexProcessing) {
  // One scripted result refuses only the first call; the second try, with 0x20 in place of 0x50,
  // goes through.
  graphics.script("system.createDevice", {notAvailable});
  createWindow();
  ASSERT_TRUE(createDevice());
  EXPECT_NE(device, nullptr);
  EXPECT_EQ(graphics.callsStartingWith("system.createDevice"),
            (std::vector<std::string>{"system.createDevice 0 1 window 0x50",
                                      "system.createDevice 0 1 window 0x20"}));
}

TEST_F(ProgramTest, DeviceCreationFailuresLeaveNoGraphicsSystem) {
  struct Case {
    const char* name;
    bool systemAvailable;
    std::vector<std::pair<std::string, std::vector<HResult>>> scripts;
    bool deviceTried;
  };
  const Case cases[] = {
      {"no graphics system", false, {}, false},
      {"no display mode", true, {{"system.getAdapterDisplayMode", {failResult}}}, false},
      {"both devices refused", true, {{"system.createDevice", {notAvailable, notAvailable}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from cleared module state and a fake of its own, so pointers and recorded
    // calls of the case before cannot satisfy the checks.
    resetModuleState();
    FakeGraphics fake;
    fake.systemAvailable = c.systemAvailable;
    for (const auto& [key, results] : c.scripts) {
      fake.script(key, results);
    }
    setWindowSystem(&windows);
    setGraphicsPlatform(&fake);
    EXPECT_FALSE(createDevice());
    EXPECT_EQ(direct3d, nullptr);
    EXPECT_EQ(device, nullptr);
    // A graphics system that was obtained must be released exactly once on failure; where none was
    // obtained there is nothing to release.
    EXPECT_EQ(fake.released,
              c.systemAvailable ? std::vector<std::string>{"system"} : std::vector<std::string>{});
    // No window is made here, hence "null" in the call. Finding the 0x20 call shows that the
    // fallback was reached too; a negative index means it was not called.
    EXPECT_EQ(fake.indexOf("system.createDevice 0 1 null 0x20") >= 0, c.deviceTried);
  }
}

TEST_F(ProgramTest, AnisotropyFollowsTheRasterCapability) {
  struct Case {
    DeviceCaps caps;
    HResult capsResult;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {{rasterCapsAnisotropy, 8}, okResult, 8},
      {{rasterCapsAnisotropy | 0x1, 16}, okResult, 16},
      {{0x1, 16}, okResult, 1},                    // a limit without the capability means none
      {{rasterCapsAnisotropy, 8}, failResult, 0},  // left as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    resetModuleState();
    FakeGraphics fake;
    fake.caps = c.caps;
    fake.script("device.getDeviceCaps", {c.capsResult});
    setGraphicsPlatform(&fake);
    ASSERT_TRUE(createDevice());
    EXPECT_EQ(maxAnisotropy, c.expected);
    // The module state still refers to objects made by this round's fake, so it is cleared before
    // the fake goes out of scope.
    resetModuleState();
  }
}

// The effect takes the device's anisotropy, and minifies linearly where there is none to use.
TEST_F(ProgramTest, TextureFilteringFollowsTheDevicesAnisotropy) {
  createWindowAndDevice();
  std::unique_ptr<MessageBuffer> errors;
  ASSERT_FALSE(failed(device->createEffectFromFile("fx", 0, lightingEffect, errors)));
  struct Case {
    std::uint32_t deviceAnisotropy;
    std::uint32_t anisotropy;
    std::uint32_t minFilter;
  };
  // Anisotropic filtering starts at 2. Both 1 and 0 give linear filtering, and 0 is raised to 1
  // for the effect.
  for (const Case& c :
       {Case{16, 16, textureFilterAnisotropic}, Case{2, 2, textureFilterAnisotropic},
        Case{1, 1, textureFilterLinear}, Case{0, 1, textureFilterLinear}}) {
    SCOPED_TRACE(c.deviceAnisotropy);
    maxAnisotropy = c.deviceAnisotropy;
    setTextureFiltering(*lightingEffect);
    // The fake keeps effect values as raw bytes, so the comparison covers the size of the value
    // written as well as its content.
    const auto asBytes = [](std::uint32_t value) {
      std::vector<std::uint8_t> bytes(sizeof value);
      std::memcpy(bytes.data(), &value, sizeof value);
      return bytes;
    };
    EXPECT_EQ(graphics.effectValues["maxAnisotropy"], asBytes(c.anisotropy));
    EXPECT_EQ(graphics.effectValues["minFilter"], asBytes(c.minFilter));
  }
}

// Round k lets step k fail and expects the calls up to and including it, and none after.
TEST_F(ProgramTest, RecoveryStopsAtTheFirstFailingStep) {
  const std::vector<std::string> steps = {"effect.onLostDevice", "font.onLostDevice",
                                          "device.reset", "font.onResetDevice",
                                          "effect.onResetDevice"};
  createWindowAndDevice();
  std::unique_ptr<MessageBuffer> errors;
  ASSERT_FALSE(failed(device->createEffectFromFile("fx", 0, lightingEffect, errors)));
  ASSERT_FALSE(failed(device->createFont(-13, 0, 700, 1, false, 1, 0, 5, 0, "Arial", overlayFont)));
  // Changed after creation, so the last check can tell that the reset takes the current
  // presentation.
  presentParams.backBufferWidth = 640;

  // The bound is inclusive: the extra round, with failing at 5, has no failing step and must
  // succeed.
  for (std::size_t failing = 0; failing <= steps.size(); ++failing) {
    SCOPED_TRACE(failing);
    if (failing < steps.size()) {
      // The single failure is used up in its own round, so later rounds get past this step.
      graphics.script(steps[failing], {deviceLost});
    }
    forgetCalls();
    // With failing at 2 this is 3, ending at the device reset; with failing at 5 it stays at 5,
    // the number of steps.
    const std::size_t made = std::min(failing + 1, steps.size());
    EXPECT_EQ(recoverDevice(), failing == steps.size());
    std::vector<std::string> calls(steps.begin(), steps.begin() + made);
    if (failing == steps.size()) {
      // The device's filtering goes to the effect again after a successful reset.
      calls.insert(
          calls.end(),
          {"effect.getParameterByName null maxAnisotropy", "effect.setValue maxAnisotropy 4",
           "effect.getParameterByName null minFilter", "effect.setValue minFilter 4"});
    }
    EXPECT_EQ(graphics.calls, calls);
  }
  EXPECT_EQ(graphics.resetParameters.back().backBufferWidth, 640u);
}

}  // namespace
}  // namespace rollwisp
