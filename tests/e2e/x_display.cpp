/*
 * Looks at and acts on an X display through one Xlib connection, which lives as long as the
 * object. X errors are swallowed for the whole process, so a window that has gone shows as an
 * empty optional, false or an empty value instead of ending the tests. Input and requests are
 * followed by XSync, which returns once the server has handled them. What a window manager is
 * asked to do comes later still, in its own time, so a caller has to wait for the effect. Windows
 * are found by walking the tree from the root, and frames by climbing back up to it.
 */
#include "x_display.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "wait_until.hpp"

namespace rollwisp::e2e {

namespace {

// Takes one colour out of a pixel by shifting its mask down to bit 0: pixel 0x123456 with mask
// 0xff00 leaves 0x3400, and a shift of 8 gives 0x34. The value is not scaled, so a five-bit
// channel yields 0 to 31. A zero mask has no lowest set bit and would keep the loop from ending,
// hence the early return.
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

void PrintTo(const Placement& placement, std::ostream* out) {
  *out << placement.width << "x" << placement.height << " at (" << placement.x << ", "
       << placement.y << ")";
}

XDisplay::XDisplay() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) {
    throw std::runtime_error("cannot open the X display named by DISPLAY");
  }
  // The handler belongs to the process, not to this connection: from here on failures show only in
  // what the Xlib calls return.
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

// Searches depth first and returns the first match. The parent itself is not compared, so the
// root's own name plays no part. It descends into each child it visits, also one that is unnamed
// or not viewable, since a frame need not carry any title.
std::optional<Window> XDisplay::findIn(Window parent, const std::string& title) {
  Window root = 0;
  Window parentOfParent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display_, parent, &root, &parentOfParent, &children, &count) == 0) {
    return std::nullopt;
  }
  std::optional<Window> found;
  // XQueryTree lists children from the bottom of the stack upwards, so of two siblings that match
  // the lower one wins.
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
    // A frame may carry its client's title (mutter 44 and later draw frames in a client of their
    // own that names them so): the window within it is the one looked for.
    if (const std::optional<Window> within = findIn(children[i], title)) {
      found = within;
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
  // The attributes' own x and y count from the parent, which may be a frame. Translating the
  // window's point (0, 0) to the root gives screen coordinates whether or not there is one.
  if (XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child) ==
      0) {
    return std::nullopt;
  }
  return Placement{x, y, attributes.width, attributes.height};
}

std::optional<Window> XDisplay::parentOf(Window window) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0) {
    return std::nullopt;
  }
  if (children != nullptr) {
    XFree(children);
  }
  return parent;
}

// Climbs until the parent is the root. With client, frame and root it returns the frame's
// rectangle; a window directly on the root yields its own. If a window on the way goes meanwhile,
// the result is empty.
std::optional<Placement> XDisplay::framePlacement(Window window) {
  Window topLevel = window;
  for (;;) {
    const std::optional<Window> parent = parentOf(topLevel);
    if (!parent) {
      return std::nullopt;
    }
    if (*parent == DefaultRootWindow(display_)) {
      return placement(topLevel);
    }
    topLevel = *parent;
  }
}

bool XDisplay::viewable(Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

bool XDisplay::hasWindowState(Window window, const char* state) {
  // Interning with False creates an atom nobody has used yet, so an unknown state is simply not
  // found.
  const Atom wanted = XInternAtom(display_, state, False);
  const std::vector<unsigned long> states = itemsOf(window, "_NET_WM_STATE", XA_ATOM, 64);
  return std::find(states.begin(), states.end(), wanted) != states.end();
}

// The area has to lie on the screen: XGetImage refuses a rectangle that reaches beyond the root,
// and captureOf then throws.
Image XDisplay::capture(const Placement& area) {
  return captureOf(DefaultRootWindow(display_), area);
}

// Only a window already gone at the first request gives an empty image. If reading the pixels
// fails after that, captureOf throws.
Image XDisplay::captureWindow(Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, window, &attributes) == 0) {
    return Image{};
  }
  return captureOf(window, Placement{0, 0, attributes.width, attributes.height});
}

Image XDisplay::captureOf(Drawable drawable, const Placement& area) {
  XImage* shot = XGetImage(display_, drawable, area.x, area.y, static_cast<unsigned>(area.width),
                           static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (shot == nullptr) {
    throw std::runtime_error("XGetImage failed");
  }
  // Rows run from the top, three bytes a pixel, without padding: the red of pixel (x, y) is at 3 *
  // (y * width + x). A 1920 by 1080 capture takes 6220800 bytes.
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

// Finds the physical key only, without modifiers: a keysym that needs Shift gives the key it
// shares with the unshifted one, and the caller has to hold Shift itself. Keycode 0 is Xlib's
// answer for a keysym that is not in the map.
unsigned XDisplay::keycodeOf(KeySym key) {
  const KeyCode code = XKeysymToKeycode(display_, key);
  if (code == 0) {
    throw std::runtime_error("the X keyboard map has no key for keysym " + std::to_string(key));
  }
  return code;
}

// The key stays down on the server until keyUp is called with the same keysym.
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

void XDisplay::click(int x, int y) {
  // The pointer moves first because a faked button event happens wherever the pointer is. It stays
  // at that point afterwards.
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

Window XDisplay::createWindow(const std::string& title) {
  const int screen = DefaultScreen(display_);
  const Window window =
      XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 120, 80, 0,
                          BlackPixel(display_, screen), WhitePixel(display_, screen));
  XStoreName(display_, window, title.c_str());
  // Selected before the window is mapped, so that its MapNotify cannot be missed. The loop below
  // waits for it without a time limit and skips other structure events, such as the reparenting by
  // a window manager.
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

void XDisplay::sendMessage(Window target, Window window, const char* type, long first,
                           long eventMask) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, type, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = first;
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the target
  // window; with the substructure masks and the root as target it reaches the window manager.
  XSendEvent(display_, target, False, eventMask, &event);
  XSync(display_, False);
}

void XDisplay::requestClose(Window window) {
  sendMessage(window, window, "WM_PROTOCOLS",
              static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False)), NoEventMask);
}

// The server refuses the focus to a window that is not viewable, and the error is swallowed, so
// the focus then stays where it was. If the window disappears later, the focus reverts to the
// window under the pointer.
void XDisplay::focus(Window window) {
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

// May also be None or PointerRoot, which are not real windows.
Window XDisplay::focusedWindow() {
  Window window = 0;
  int revert = 0;
  XGetInputFocus(display_, &window, &revert);
  return window;
}

std::string XDisplay::property(Window window, const char* name, Atom type, int format,
                               long maxItems) {
  Atom actualType = None;
  int actualFormat = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* value = nullptr;
  std::string bytes;
  // Xlib measures the length in units of 32 bits whatever the format, so maxItems of 64 lets
  // through up to 256 bytes of text. Anything longer is cut without notice.
  if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, maxItems, False,
                         type, &actualType, &actualFormat, &count, &remaining, &value) == Success &&
      actualType == type && actualFormat == format && value != nullptr) {
    // Xlib hands 32-bit items out in longs.
    bytes.assign(reinterpret_cast<const char*>(value), count * (format == 32 ? sizeof(long) : 1));
  }
  if (value != nullptr) {
    XFree(value);
  }
  return bytes;
}

std::vector<unsigned long> XDisplay::itemsOf(Window window, const char* name, Atom type,
                                             long maxItems) {
  const std::string bytes = property(window, name, type, 32, maxItems);
  std::vector<unsigned long> items(bytes.size() / sizeof(unsigned long));
  // Copied instead of cast, because the bytes of a string need not be aligned for longs.
  std::memcpy(items.data(), bytes.data(), items.size() * sizeof(unsigned long));
  return items;
}

std::string XDisplay::windowManagerName() {
  // The manager names a window of its own on the root, which names itself.
  const auto checkOf = [this](Window window) {
    const std::vector<unsigned long> named =
        itemsOf(window, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
    return named.size() == 1 ? static_cast<Window>(named[0]) : Window{None};
  };
  const Window check = checkOf(DefaultRootWindow(display_));
  // A manager that has ended can leave its property on the root. The window named there has then
  // gone, or no longer names itself, and counts as no manager.
  if (check == None || checkOf(check) != check) {
    return "";
  }
  const std::string name =
      property(check, "_NET_WM_NAME", XInternAtom(display_, "UTF8_STRING", False), 8, 64);
  // A running manager without a name still gets a text, since an empty result means that none
  // runs.
  return name.empty() ? "unnamed" : name;
}

bool XDisplay::managerOffersFullScreen() {
  // Asked first, because the list of supported atoms on the root may outlive the manager that
  // wrote it.
  if (windowManagerName().empty()) {
    return false;
  }
  const Atom fullScreenState = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
  for (const unsigned long atom :
       itemsOf(DefaultRootWindow(display_), "_NET_SUPPORTED", XA_ATOM, 4096)) {
    if (atom == fullScreenState) {
      return true;
    }
  }
  return false;
}

bool XDisplay::managesNewWindow(std::chrono::milliseconds patience) {
  const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 40, 30, 0,
                                            BlackPixel(display_, DefaultScreen(display_)),
                                            WhitePixel(display_, DefaultScreen(display_)));
  XStoreName(display_, window, "window manager probe");
  // Placed where it is, so that a manager that lets the person place windows without a position
  // of their own (9wm, twm) maps it at once.
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  XSetWMNormalHints(display_, window, &hints);
  XMapWindow(display_, window);
  XSync(display_, False);
  // Polls instead of waiting for MapNotify as createWindow does, because a manager that is still
  // starting may not map the window at all. Framed means that the parent is no longer the root and
  // that window and frame are both mapped. Without a manager the parent stays the root, so the
  // answer is false after the whole patience.
  const bool framed = waitUntil(
      [&] {
        const std::optional<Window> parent = parentOf(window);
        return parent && *parent != DefaultRootWindow(display_) && viewable(window);
      },
      patience);
  destroyWindow(window);
  return framed;
}

// Xlib sends this as a message to the root, so without a window manager nothing happens.
void XDisplay::minimise(Window window) {
  XIconifyWindow(display_, window, DefaultScreen(display_));
  XSync(display_, False);
}

void XDisplay::setFullScreenState(Window window, bool on) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  // Remove 0 or add 1, the state, no second state, and a normal application as the source.
  event.xclient.data.l[0] = on ? 1 : 0;
  event.xclient.data.l[1] =
      static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False));
  event.xclient.data.l[2] = 0;
  event.xclient.data.l[3] = 1;
  // Goes to the root with the substructure masks, where a window manager listens for requests
  // about windows it has already mapped.
  XSendEvent(display_, DefaultRootWindow(display_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display_, False);
}

void XDisplay::activate(Window window) {
  // Source 2: from a pager or task bar, as a person's click there.
  sendMessage(DefaultRootWindow(display_), window, "_NET_ACTIVE_WINDOW", 2,
              SubstructureRedirectMask | SubstructureNotifyMask);
}

// Under a window manager that redirects such requests, it is the manager that decides on the size,
// possibly after this has returned.
void XDisplay::resize(Window window, unsigned width, unsigned height) {
  XResizeWindow(display_, window, width, height);
  XSync(display_, False);
}

}  // namespace rollwisp::e2e
