#pragma once
// The end-to-end tests' hands and eyes on the X server: finding windows, reading their
// placement, taking screenshots, pressing keys through XTest and moving the input focus.

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rollwisp::e2e {

struct Placement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const Placement&) const = default;
};

// An RGB screenshot of a screen rectangle.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

class XDisplay {
 public:
  XDisplay();
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  Display* get() const { return display_; }
  int screenWidth() const;
  int screenHeight() const;

  // A viewable window whose name is title, searched through the whole window tree.
  std::optional<Window> findWindow(const std::string& title);
  // The window's inside rectangle in screen coordinates.
  std::optional<Placement> placement(Window window);
  Image capture(const Placement& area);

  void keyDown(KeySym key);
  void keyUp(KeySym key);
  void tap(KeySym key);

  // Maps a small window of the test's own in the screen's top-left corner.
  Window createWindow(const std::string& title);
  void destroyWindow(Window window);
  // Asks a window to close, as a window manager's close button does (WM_DELETE_WINDOW).
  void requestClose(Window window);
  void focus(Window window);
  Window focusedWindow();

 private:
  std::optional<Window> findIn(Window parent, const std::string& title);
  unsigned keycodeOf(KeySym key);

  Display* display_ = nullptr;
};

}  // namespace rollwisp::e2e
