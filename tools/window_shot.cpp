// Saves what a window of the X display in DISPLAY shows as a PNG file, for scripts/run.sh's
// screenshots:
//   rollwisp_window_shot <window id> <file.png>
// The window id is decimal or 0x-prefixed hexadecimal, as xdotool prints it.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "png_writer.hpp"

namespace {

using rollwisp::tools::Image;

// The 8-bit value of the channel that mask selects in pixel.
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
  // An empty mask has no set bit to end the search below and would leave a maximum of 0 to divide
  // by.
  if (mask == 0) {
    return 0;
  }
  int shift = 0;
  while (((mask >> shift) & 1ul) == 0) {
    ++shift;
  }
  // Stretches the channel's own range to 0 to 255. For mask 0xF800 the shift is 11 and the maximum
  // 31, so a channel value of 16 becomes 16 * 255 / 31 = 131. An 8-bit channel keeps its value.
  const unsigned long maximum = mask >> shift;
  return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255ul / maximum);
}

// Returns false when the window is not viewable or its contents cannot be fetched; image is
// changed only after both checks pass.
bool capture(Display* display, Window window, Image& image) {
  XWindowAttributes attributes;
  // XGetImage needs a viewable window; otherwise the server answers with an error, which Xlib's
  // default handler turns into the end of the program.
  if (XGetWindowAttributes(display, window, &attributes) == 0 ||
      attributes.map_state != IsViewable) {
    return false;
  }
  XImage* shot = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                           static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (shot == nullptr) {
    return false;
  }
  image.width = static_cast<std::uint32_t>(attributes.width);
  image.height = static_cast<std::uint32_t>(attributes.height);
  image.pixels.clear();
  image.pixels.reserve(std::size_t{image.width} * image.height);
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      // XGetPixel hides the byte order and pixel size of the shot. Alpha is set to 255, so
      // encodePng picks RGB.
      const unsigned long pixel = XGetPixel(shot, x, y);
      image.pixels.push_back(rollwisp::tools::argb(255, channel(pixel, shot->red_mask),
                                                   channel(pixel, shot->green_mask),
                                                   channel(pixel, shot->blue_mask)));
    }
  }
  // Frees the pixel data along with the structure, so it must follow the last use of the shot and
  // its masks.
  XDestroyImage(shot);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rollwisp_window_shot <window id> <file.png>\n");
    return 2;
  }
  char* end = nullptr;
  // Base 0 lets the prefix choose the number system.
  const Window window = std::strtoul(argv[1], &end, 0);
  // The first test catches text without a leading number, the second anything left over after it,
  // such as "12ab".
  if (end == argv[1] || *end != '\0') {
    std::fprintf(stderr, "rollwisp_window_shot: '%s' is not a window id\n", argv[1]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "rollwisp_window_shot: cannot open the display\n");
    return 1;
  }
  Image image;
  const bool captured = capture(display, window, image);
  // Closed before the result is checked, so both outcomes release the connection. The image holds
  // its own copy of the pixels.
  XCloseDisplay(display);
  if (!captured) {
    std::fprintf(stderr, "rollwisp_window_shot: window %s is not shown\n", argv[1]);
    return 1;
  }
  const std::vector<std::uint8_t> bytes = rollwisp::tools::encodePng(image);
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check below also sees errors that appear only then.
  file.close();
  if (!file) {
    std::fprintf(stderr, "rollwisp_window_shot: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
