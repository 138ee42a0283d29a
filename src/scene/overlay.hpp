#pragma once
// The text block over the top-left corner of the scene: the keys while the help is shown,
// otherwise the frame rate, the device's figures and the spring settings.

#include <string_view>

namespace rollwisp {

// The block as it reads now: lines separated by single line feeds, none after the last. Written
// into storage that every call reuses, NUL-terminated; valid until the next call.
std::string_view overlayText();

// Draws overlayText with overlayFont; called inside the scene.
void drawOverlay();

}  // namespace rollwisp
