#pragma once
// The graphics system and the one rendering device of the main window: creation with the
// strongest multisampling that back buffer and depth buffer share, and recovery by reset.

#include <cstdint>
#include <memory>

#include "gfx/graphics.hpp"

namespace rollwisp {

extern std::unique_ptr<GraphicsSystem> direct3d;
extern std::unique_ptr<GraphicsDevice> device;
extern PresentParameters presentParams;
// Presentation waits for the vertical blank only when set; nothing changes it.
extern bool verticalSync;
extern std::uint32_t msaaSamples;
extern std::uint32_t maxAnisotropy;

// The two objects made on the device that its reset carries, released before and restored after
// it; content loading makes them.
extern std::unique_ptr<Effect> lightingEffect;
extern std::unique_ptr<Font> overlayFont;

// The platform's graphics; set once before createDevice.
void setGraphicsPlatform(GraphicsPlatform* platform);

// True when device exists.
bool createDevice();
// Writes the strongest sample count that both formats accept with the same number of quality
// levels, its highest quality level, and msaaSamples; none (and 1 sample) when no count fits.
void pickMultisample(Format backBufferFormat, Format depthStencilFormat, bool windowed,
                     std::uint32_t& multiSampleType, std::uint32_t& multiSampleQuality);
// Resets the device with presentParams around the effect's and font's lost/reset calls; true
// when all of them succeeded, and then the effect's texture filtering is set again.
bool recoverDevice();
// Hands the device's filtering to the effect's "maxAnisotropy" and "minFilter" (4-byte integers):
// its greatest anisotropy, and anisotropic minification only where that is above 1, linear
// otherwise. Called once the effect exists and after every reset.
void setTextureFiltering(Effect& effect);

// The presentation interval that verticalSync asks for.
std::uint32_t presentationInterval();

// Back to the state at program start (tests). Content made on the device must go first.
void resetDeviceState();

}  // namespace rollwisp
