/*
 * Brings up Direct3D for the main window and keeps its state in namespace-level globals.
 * createDevice needs the platform pointer set first; it makes the graphics system, fills
 * presentParams, lets pickMultisample add the antialiasing choice, and then creates the device.
 * recoverDevice later reuses the same presentParams, so a reset asks for the settings chosen at
 * creation. The anisotropy limit read at creation reaches the shader through setTextureFiltering.
 */
#include "gfx/device.hpp"

#include <algorithm>

#include "base/window_state.hpp"

namespace rollwisp {

std::unique_ptr<GraphicsSystem> direct3d;
std::unique_ptr<GraphicsDevice> device;
PresentParameters presentParams;
bool verticalSync = false;
std::uint32_t msaaSamples = 0;
std::uint32_t maxAnisotropy = 0;
std::unique_ptr<Effect> lightingEffect;
std::unique_ptr<Font> overlayFont;

namespace {

GraphicsPlatform* graphicsPlatform = nullptr;

// D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE first, software processing after.
constexpr std::uint32_t hardwarePureDevice = createHardwareVertexProcessing | createPureDevice;

// Sample counts from the strongest down; the non-maskable type is never a candidate.
constexpr std::uint32_t mostSamples = 16;
constexpr std::uint32_t fewestSamples = 2;

}  // namespace

void setGraphicsPlatform(GraphicsPlatform* platform) {
  graphicsPlatform = platform;
}

std::uint32_t presentationInterval() {
  return verticalSync ? presentIntervalDefault : presentIntervalImmediate;
}

void pickMultisample(Format backBufferFormat, Format depthStencilFormat, bool windowed,
                     std::uint32_t& multiSampleType, std::uint32_t& multiSampleQuality) {
  // Counting down makes the first match the strongest. The unsigned counter stops at 1, below
  // fewestSamples, so it cannot wrap.
  for (std::uint32_t samples = mostSamples; samples >= fewestSamples; --samples) {
    std::uint32_t levelsA = 0;
    if (failed(direct3d->checkDeviceMultiSampleType(
            defaultAdapter, DeviceType::hal, backBufferFormat, windowed, samples, &levelsA))) {
      continue;
    }
    std::uint32_t levelsB = 0;
    if (failed(direct3d->checkDeviceMultiSampleType(
            defaultAdapter, DeviceType::hal, depthStencilFormat, windowed, samples, &levelsB))) {
      continue;
    }
    // Both surfaces must agree, or the device would be created with a quality one of them lacks.
    if (levelsA != levelsB) {
      continue;
    }
    multiSampleType = samples;
    // Quality levels count from zero, so 4 reported levels give quality 3; the test for 0 keeps
    // the subtraction from wrapping.
    multiSampleQuality = levelsA > 0 ? levelsA - 1 : 0;
    msaaSamples = samples;
    return;
  }
  multiSampleType = multisampleNone;
  multiSampleQuality = 0;
  msaaSamples = 1;
}

bool createDevice() {
  direct3d = graphicsPlatform->createGraphicsSystem(sdkVersion);
  if (!direct3d) {
    return false;
  }

  DisplayMode mode;
  if (failed(direct3d->getAdapterDisplayMode(defaultAdapter, mode))) {
    direct3d.reset();
    return false;
  }

  presentParams.backBufferWidth = 0;
  presentParams.backBufferHeight = 0;
  // A windowed back buffer takes the desktop's current format, which is why the display mode is
  // read first.
  presentParams.backBufferFormat = mode.format;
  presentParams.backBufferCount = 1;
  // Direct3D 9 accepts multisampling only with the discard swap effect, so this must stay while
  // pickMultisample can choose a sample count.
  presentParams.swapEffect = swapEffectDiscard;
  presentParams.deviceWindow = mainWindow;
  presentParams.windowed = true;
  presentParams.enableAutoDepthStencil = true;
  presentParams.autoDepthStencilFormat = Format::d24s8;
  presentParams.flags = presentFlagDiscardDepthStencil;
  presentParams.fullScreenRefreshRateInHz = presentRateDefault;
  presentParams.presentationInterval = presentationInterval();
  pickMultisample(mode.format, Format::d24s8, true, presentParams.multiSampleType,
                  presentParams.multiSampleQuality);

  // The second call runs only if the first fails, so software vertex processing is purely a
  // fallback; if both fail, the graphics system is released as well.
  if (failed(direct3d->createDevice(defaultAdapter, DeviceType::hal, mainWindow, hardwarePureDevice,
                                    presentParams, device)) &&
      failed(direct3d->createDevice(defaultAdapter, DeviceType::hal, mainWindow,
                                    createSoftwareVertexProcessing, presentParams, device))) {
    direct3d.reset();
    return false;
  }

  DeviceCaps caps;
  if (!failed(device->getDeviceCaps(caps))) {
    // Without the raster capability the limit becomes 1, which setTextureFiltering turns into
    // linear minification.
    maxAnisotropy = (caps.rasterCaps & rasterCapsAnisotropy) != 0 ? caps.maxAnisotropy : 1;
  }
  return true;
}

bool recoverDevice() {
  // Direct3D 9 refuses a reset while default-pool resources exist, so effect and font let go of
  // theirs first and are restored in reverse order. The chain stops at the first failure, and
  // another call starts again from the lost-device steps.
  if (failed(lightingEffect->onLostDevice()) || failed(overlayFont->onLostDevice()) ||
      failed(device->reset(presentParams)) || failed(overlayFont->onResetDevice()) ||
      failed(lightingEffect->onResetDevice())) {
    return false;
  }
  setTextureFiltering(*lightingEffect);
  return true;
}

void setTextureFiltering(Effect& effect) {
  // The capability query may have failed and left 0.
  const std::uint32_t anisotropy = std::max(maxAnisotropy, 1u);
  const std::uint32_t minFilter = anisotropy > 1 ? textureFilterAnisotropic : textureFilterLinear;
  // Looked up here, not once at load: this runs only at start-up and after a reset.
  effect.setValue(effect.getParameterByName(nullptr, "maxAnisotropy"), &anisotropy,
                  sizeof anisotropy);
  effect.setValue(effect.getParameterByName(nullptr, "minFilter"), &minFilter, sizeof minFilter);
}

void resetDeviceState() {
  // The device goes before the graphics system that created it.
  device.reset();
  direct3d.reset();
  presentParams = PresentParameters{};
  verticalSync = false;
  msaaSamples = 0;
  maxAnisotropy = 0;
  graphicsPlatform = nullptr;
}

}  // namespace rollwisp
