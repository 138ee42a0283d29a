#include "x_display.hpp"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace rollwisp::e2e {

namespace {

int channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) {
    return 0;
  }
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) {
    ++shift;
  }
  return static_cast<int>((pixel & mask) >> shift);
}

// Windows of other programs come and go while the tests look at them; a request about one that
// has just gone fails, and the caller sees the failure, instead of Xlib ending the process.
int ignoreError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

XDisplay::XDisplay() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) {
    throw std::runtime_error("cannot open the X display named by DISPLAY");
  }
  XSetErrorHandler(ignoreError);
}

XDisplay::~XDisplay() {
  XCloseDisplay(display_);
}

int XDisplay::screenWidth() const {
  return DisplayWidth(display_, DefaultScreen(display_));
}

int XDisplay::screenHeight() const {
  return DisplayHeight(display_, DefaultScreen(display_));
}

std::optional<Window> XDisplay::findWindow(const std::string& title) {
  return findIn(DefaultRootWindow(display_), title);
}

std::optional<Window> XDisplay::findIn(Window parent, const std::string& title) {
  Window root = 0;
  Window parentOfParent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display_, parent, &root, &parentOfParent, &children, &count) == 0) {
    return std::nullopt;
  }
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    XTextProperty name;
    // The name may be a UTF-8 string, which XFetchName does not return.
    if (XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
        attributes.map_state == IsViewable && XGetWMName(display_, children[i], &name) != 0) {
      if (name.value != nullptr &&
          title == std::string(reinterpret_cast<const char*>(name.value), name.nitems)) {
        found = children[i];
      }
      XFree(name.value);
    }
    if (!found) {
      found = findIn(children[i], title);
    }
  }
  if (children != nullptr) {
    XFree(children);
  }
  return found;
}

std::optional<Placement> XDisplay::placement(Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display_, window, &attributes) == 0) {
    return std::nullopt;
  }
  int x = 0;
  int y = 0;
  Window child = 0;
  if (XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child) ==
      0) {
    return std::nullopt;
  }
  return Placement{x, y, attributes.width, attributes.height};
}

Image XDisplay::capture(const Placement& area) {
  XImage* shot = XGetImage(display_, DefaultRootWindow(display_), area.x, area.y,
                           static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                           AllPlanes, ZPixmap);
  if (shot == nullptr) {
    throw std::runtime_error("XGetImage failed");
  }
  Image image{area.width, area.height, {}};
  image.rgb.reserve(static_cast<std::size_t>(area.width) * area.height * 3);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const unsigned long pixel = XGetPixel(shot, x, y);
      image.rgb.push_back(static_cast<std::uint8_t>(channel(pixel, shot->red_mask)));
      image.rgb.push_back(static_cast<std::uint8_t>(channel(pixel, shot->green_mask)));
      image.rgb.push_back(static_cast<std::uint8_t>(channel(pixel, shot->blue_mask)));
    }
  }
  XDestroyImage(shot);
  return image;
}

unsigned XDisplay::keycodeOf(KeySym key) {
  const KeyCode code = XKeysymToKeycode(display_, key);
  if (code == 0) {
    throw std::runtime_error("the X keyboard map has no key for keysym " + std::to_string(key));
  }
  return code;
}

void XDisplay::keyDown(KeySym key) {
  XTestFakeKeyEvent(display_, keycodeOf(key), True, CurrentTime);
  XSync(display_, False);
}

void XDisplay::keyUp(KeySym key) {
  XTestFakeKeyEvent(display_, keycodeOf(key), False, CurrentTime);
  XSync(display_, False);
}

void XDisplay::tap(KeySym key) {
  keyDown(key);
  keyUp(key);
}

Window XDisplay::createWindow(const std::string& title) {
  const int screen = DefaultScreen(display_);
  const Window window =
      XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 120, 80, 0,
                          BlackPixel(display_, screen), WhitePixel(display_, screen));
  XStoreName(display_, window, title.c_str());
  XSelectInput(display_, window, StructureNotifyMask);
  XMapWindow(display_, window);
  XEvent event;
  do {
    XWindowEvent(display_, window, StructureNotifyMask, &event);
  } while (event.type != MapNotify);
  return window;
}

void XDisplay::destroyWindow(Window window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
}

void XDisplay::requestClose(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

void XDisplay::focus(Window window) {
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

Window XDisplay::focusedWindow() {
  Window window = 0;
  int revert = 0;
  XGetInputFocus(display_, &window, &revert);
  return window;
}

}  // namespace rollwisp::e2e
