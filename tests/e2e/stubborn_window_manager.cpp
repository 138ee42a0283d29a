// A window manager for the end-to-end tests that lists EWMH's full-screen state and never gives
// it. It frames each window in a frame of its own size (no decoration) where the window asks to
// be, at the size it asks for, gives it the keyboard focus, names itself as EWMH asks, and leaves
// every _NET_WM_STATE request unanswered. Ends on SIGTERM; the X server then gives the windows
// back to the root.
//
//   rollwisp_stubborn_window_manager

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <map>

namespace {

constexpr char managerName[] = "stubborn";

bool redirectRefused = false;

int noteRedirectRefused(Display*, XErrorEvent* error) {
  redirectRefused = redirectRefused || error->error_code == BadAccess;
  return 0;
}

// A window that has gone meanwhile is no reason to stop.
int ignoreError(Display*, XErrorEvent*) {
  return 0;
}

Atom atom(Display* display, const char* name) {
  return XInternAtom(display, name, False);
}

void setWindowProperty(Display* display, Window window, const char* name, Window value) {
  XChangeProperty(display, window, atom(display, name), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&value), 1);
}

// No frame around the client: the extents are all zero.
void setFrameExtents(Display* display, Window client) {
  long extents[4] = {0, 0, 0, 0};
  XChangeProperty(display, client, atom(display, "_NET_FRAME_EXTENTS"), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(extents), 4);
}

void setNormalState(Display* display, Window client) {
  long state[2] = {NormalState, None};
  const Atom wmState = atom(display, "WM_STATE");
  XChangeProperty(display, client, wmState, wmState, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(state), 2);
}

// Names this manager on the root as EWMH asks, with full screen among what it supports.
void announce(Display* display, Window root) {
  const Window check = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
  setWindowProperty(display, root, "_NET_SUPPORTING_WM_CHECK", check);
  setWindowProperty(display, check, "_NET_SUPPORTING_WM_CHECK", check);
  XChangeProperty(display, check, atom(display, "_NET_WM_NAME"), atom(display, "UTF8_STRING"), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(managerName),
                  sizeof(managerName) - 1);
  Atom supported[] = {
      atom(display, "_NET_SUPPORTED"),
      atom(display, "_NET_SUPPORTING_WM_CHECK"),
      atom(display, "_NET_WM_NAME"),
      atom(display, "_NET_WM_STATE"),
      atom(display, "_NET_WM_STATE_FULLSCREEN"),
      atom(display, "_NET_FRAME_EXTENTS"),
      atom(display, "_NET_REQUEST_FRAME_EXTENTS"),
  };
  XChangeProperty(display, root, atom(display, "_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(supported),
                  static_cast<int>(sizeof(supported) / sizeof(supported[0])));
}

// Tells a framed client where it is on the root, as ICCCM asks after moving its frame.
void tellPlacement(Display* display, Window client, int x, int y, int width, int height) {
  XEvent event{};
  event.xconfigure.type = ConfigureNotify;
  event.xconfigure.event = client;
  event.xconfigure.window = client;
  event.xconfigure.x = x;
  event.xconfigure.y = y;
  event.xconfigure.width = width;
  event.xconfigure.height = height;
  event.xconfigure.above = None;
  XSendEvent(display, client, False, StructureNotifyMask, &event);
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "stubborn window manager: no X display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XSetErrorHandler(noteRedirectRefused);
  XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(display, False);
  if (redirectRefused) {
    std::fprintf(stderr, "stubborn window manager: another window manager runs\n");
    return 1;
  }
  XSetErrorHandler(ignoreError);
  announce(display, root);
  XSync(display, False);

  // Clients and their frames.
  std::map<Window, Window> frames;
  const auto frameOf = [&](Window client) {
    const auto found = frames.find(client);
    return found != frames.end() ? found->second : Window{None};
  };
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case MapRequest: {
        const Window client = event.xmaprequest.window;
        Window frame = frameOf(client);
        if (frame == None) {
          XWindowAttributes attributes{};
          if (XGetWindowAttributes(display, client, &attributes) == 0) {
            break;
          }
          frame = XCreateSimpleWindow(display, root, attributes.x, attributes.y,
                                      static_cast<unsigned>(attributes.width),
                                      static_cast<unsigned>(attributes.height), 0, 0, 0);
          XSelectInput(display, frame, SubstructureRedirectMask | SubstructureNotifyMask);
          XAddToSaveSet(display, client);
          XReparentWindow(display, client, frame, 0, 0);
          frames[client] = frame;
        }
        setFrameExtents(display, client);
        setNormalState(display, client);
        XMapWindow(display, frame);
        XMapWindow(display, client);
        XSetInputFocus(display, client, RevertToPointerRoot, CurrentTime);
        break;
      }
      case ConfigureRequest: {
        const XConfigureRequestEvent& request = event.xconfigurerequest;
        const Window frame = frameOf(request.window);
        XWindowChanges changes{};
        changes.x = request.x;
        changes.y = request.y;
        changes.width = request.width;
        changes.height = request.height;
        changes.border_width = request.border_width;
        changes.sibling = request.above;
        changes.stack_mode = request.detail;
        if (frame == None) {
          XConfigureWindow(display, request.window, static_cast<unsigned>(request.value_mask),
                           &changes);
          break;
        }
        // The frame goes where the client asks to be; the client fills it.
        XConfigureWindow(display, frame,
                         static_cast<unsigned>(request.value_mask &
                                               (CWX | CWY | CWWidth | CWHeight | CWStackMode)),
                         &changes);
        XConfigureWindow(display, request.window,
                         static_cast<unsigned>(request.value_mask & (CWWidth | CWHeight)),
                         &changes);
        XWindowAttributes placed{};
        XWindowAttributes size{};
        if (XGetWindowAttributes(display, frame, &placed) != 0 &&
            XGetWindowAttributes(display, request.window, &size) != 0) {
          tellPlacement(display, request.window, placed.x, placed.y, size.width, size.height);
        }
        break;
      }
      case UnmapNotify:
        // A client that withdraws takes its frame off the screen with it.
        if (const Window frame = frameOf(event.xunmap.window);
            frame != None && event.xunmap.event == frame) {
          XUnmapWindow(display, frame);
        }
        break;
      case DestroyNotify:
        if (const Window frame = frameOf(event.xdestroywindow.window); frame != None) {
          XDestroyWindow(display, frame);
          frames.erase(event.xdestroywindow.window);
        }
        break;
      case ClientMessage:
        if (event.xclient.message_type == atom(display, "_NET_REQUEST_FRAME_EXTENTS")) {
          setFrameExtents(display, event.xclient.window);
        }
        // _NET_WM_STATE among the rest: listed, never given.
        break;
      default:
        break;
    }
    XFlush(display);
  }
}
