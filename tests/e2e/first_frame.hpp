#pragma once
// The first frame that an SDL program presents, kept by the capture module loaded into it
// (first_frame_capture.cpp), for comparing what two programs draw.

#include <string>
#include <vector>

#include "x_display.hpp"

namespace rollwisp::e2e {

// Runs the executable from the source tree with arguments and the capture module at capture
// until its first frame is kept under the screenshot folder as name.ppm; empty when it ended
// before presenting one (the test has failed then).
Image firstFrameOf(const std::string& executable, const std::vector<std::string>& arguments,
                   const std::string& name, const std::string& capture);

// A binary PPM as the capture and savePpm write it; empty when it cannot be read.
Image readPpm(const std::string& path);

}  // namespace rollwisp::e2e
