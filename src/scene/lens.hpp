#pragma once
// The camera's lens for a client area: the same field of view across any window or screen.

#include <cstdint>

namespace rollwisp {

// Gives camera the lens for a client area of width x height pixels: 80 degrees across, near
// plane 1, aspect width / height as a real quotient. An empty area leaves the lens as it was.
void fitLensToClient(std::int32_t width, std::int32_t height);

}  // namespace rollwisp
