#pragma once
// The end-to-end tests' hands and eyes on the X server: finding windows, reading their
// placement, taking screenshots, pressing keys through XTest, moving the input focus, and what a
// window manager does (minimising and activating windows), when one runs.

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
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

void PrintTo(const Placement& placement, std::ostream* out);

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

  // A viewable window whose name is title, searched through the whole window tree; within a
  // frame that carries its client's title too, the client.
  std::optional<Window> findWindow(const std::string& title);
  // The window's inside rectangle in screen coordinates.
  std::optional<Placement> placement(Window window);
  // The rectangle of the window's top-level ancestor, the window manager's frame around it when
  // one runs.
  std::optional<Placement> framePlacement(Window window);
  bool viewable(Window window);
  // Whether the window's _NET_WM_STATE, which its window manager keeps, holds the state.
  bool hasWindowState(Window window, const char* state);
  Image capture(const Placement& area);
  // The window's own pixels, whatever the screen shows: under a rootless Xwayland the root has
  // none of them. Empty once the window has gone.
  Image captureWindow(Window window);

  void keyDown(KeySym key);
  void keyUp(KeySym key);
  void tap(KeySym key);
  // A click of the first button at a point of the screen.
  void click(int x, int y);

  // Maps a small window of the test's own in the screen's top-left corner.
  Window createWindow(const std::string& title);
  void destroyWindow(Window window);
  // Asks a window to close, as a window manager's close button does (WM_DELETE_WINDOW).
  void requestClose(Window window);
  void focus(Window window);
  Window focusedWindow();

  // The name of the EWMH window manager that runs on the display; empty without one.
  std::string windowManagerName();
  // Whether that window manager lists the full-screen state among those it supports.
  bool managerOffersFullScreen();
  // Maps a small window of its own and tells whether the window manager framed it within the
  // patience given; the window is destroyed either way.
  bool managesNewWindow(std::chrono::milliseconds patience);
  // Asks the window manager to minimise the window, as its minimise button does.
  void minimise(Window window);
  // Asks the window manager to restore and activate the window, as a task bar does.
  void activate(Window window);
  // Gives the window a new client size from outside the program, as a desktop that tiles it does.
  void resize(Window window, unsigned width, unsigned height);
  // Asks the window manager to add or remove the window's full-screen state, as wmctrl's
  // "-b add,fullscreen" and "-b remove,fullscreen" do.
  void setFullScreenState(Window window, bool on);

 private:
  std::optional<Window> findIn(Window parent, const std::string& title);
  Image captureOf(Drawable drawable, const Placement& area);
  // The window's parent; empty when the window has gone.
  std::optional<Window> parentOf(Window window);
  unsigned keycodeOf(KeySym key);
  // Sends a client message about the window to the target, data: first, then the time.
  void sendMessage(Window target, Window window, const char* type, long first, long eventMask);
  // A window's property of the given type and format (8 or 32) as Xlib hands it out; empty
  // when the window has no such property.
  std::string property(Window window, const char* name, Atom type, int format, long maxItems);
  // The items of a 32-bit property.
  std::vector<unsigned long> itemsOf(Window window, const char* name, Atom type, long maxItems);

  Display* display_ = nullptr;
};

}  // namespace rollwisp::e2e
