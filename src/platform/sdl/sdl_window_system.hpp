#pragma once
// The window-and-process services on SDL2, emulating the Win32 results that the portable shell
// relies on. A WindowHandle here is the SDL_Window* itself. SDL's window events become the
// shell's messages (size, activation, paint, close) in one queue that peekMessage hands out; the
// calls that move or size a window deliver their size message to the procedure before returning.
// Its pump is the one that SDL's queue has: the key events of its windows go from there to the
// key latch that main hands it, and so to the keyboard that reads the same latch.
// Full screen is the desktop's own, which window managers honour; without a window manager the
// window covers its monitor by itself. Rectangles and sizes are in pixels of the drawable, as a
// Win32 program that knows the monitors' densities sees them: on a Wayland output of scale 2 a
// client area of 960 x 540 in SDL's units is 1920 x 1080 here.

#include <cstdint>
#include <map>
#include <optional>

#include "base/window_system.hpp"
#include "client_size.hpp"
#include "win32_shape/key_latch.hpp"
#include "win32_shape/stand_in_window_system.hpp"
#include "window_placement.hpp"

struct SDL_Window;
union SDL_Event;

namespace rollwisp::sdl {

class SdlWindowSystem final : public win32_shape::StandInWindowSystem {
 public:
  // Latches the key events of its windows into keys, which must outlive it.
  explicit SdlWindowSystem(win32_shape::KeyLatch& keys) : keys_(keys) {}
  SdlWindowSystem(const SdlWindowSystem&) = delete;
  SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;
  // Destroys the SDL windows that are left, after the graphics that used them are gone.
  ~SdlWindowSystem() override;

  WindowHandle createWindow(std::uint32_t exStyle, const char* className, const char* title,
                            std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, InstanceHandle instance) override;
  std::int32_t systemMetric(std::int32_t index) override;
  MonitorHandle monitorFromWindow(WindowHandle window, std::uint32_t flags) override;
  bool monitorInfo(MonitorHandle monitor, MonitorInfo& info) override;
  bool adjustWindowRect(Rect& rect, std::uint32_t style, bool menu, std::uint32_t exStyle) override;
  bool moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height, bool repaint) override;
  bool clientRect(WindowHandle window, Rect& rect) override;
  bool windowRect(WindowHandle window, Rect& rect) override;
  bool showWindow(WindowHandle window, std::int32_t command) override;
  bool updateWindow(WindowHandle window) override;
  std::int32_t getWindowLong(WindowHandle window, std::int32_t index) override;
  std::int32_t setWindowLong(WindowHandle window, std::int32_t index, std::int32_t value) override;
  bool setWindowPos(WindowHandle window, WindowHandle insertAfter, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height, std::uint32_t flags) override;
  void enterFullScreen(WindowHandle window, const Rect& monitor) override;
  void leaveFullScreen(WindowHandle window, std::int32_t style, std::int32_t exStyle,
                       const Rect& outer) override;
  bool peekMessage(WindowMessage& message) override;
  std::intptr_t dispatchMessage(const WindowMessage& message) override;
  bool waitMessage() override;
  std::uint32_t waitMessageTimeout(std::uint32_t milliseconds) override;
  std::intptr_t defaultWindowProcedure(WindowHandle window, std::uint32_t message,
                                       std::uintptr_t wParam, std::intptr_t lParam) override;
  std::int32_t messageBox(WindowHandle owner, const char* text, const char* caption,
                          std::uint32_t type) override;
  bool processAffinityMask(std::uintptr_t& processMask, std::uintptr_t& systemMask) override;
  void setThreadAffinityMask(std::uintptr_t mask) override;
  std::int32_t screenDpiY() override;

 private:
  // Frame thicknesses around the client area, in pixels.
  struct Frame {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
  };

  // What Win32 would keep for a window: its styles and the client rectangle last reported, and
  // where it was asked to be.
  struct WindowRecord {
    SDL_Window* sdlWindow = nullptr;
    WindowProcedure procedure = nullptr;
    win32_shape::WindowStyles styles;
    std::int32_t clientX = 0;
    std::int32_t clientY = 0;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    WindowPlacement placement;
    bool minimised = false;
    bool destroyed = false;
    // Full screen as last asked for, by the program or by the desktop itself; settled once the
    // desktop's state has been seen to agree, after which a difference is the desktop's doing.
    bool fullScreen = false;
    bool fullScreenSettled = false;
    // The client rectangle and styles of the window as it was last seen windowed, for a full
    // screen that the desktop enters by itself.
    Rect windowedClient;
    win32_shape::WindowStyles windowedStyles;
    // The desktop has ended the program's full screen (or would not give it) and put the window
    // where it is to be: the shell's way back to the window moves nothing.
    bool windowedByDesktop = false;
    // A full screen asked of an X window manager and not given yet.
    struct Grant {
      // SDL's ticks by which it is to have come.
      std::uint64_t deadline = 0;
      // The window's size when it was asked for, and its size on the X server now.
      ClientSize askedFrom;
      ClientSize size;
    };
    std::optional<Grant> grant;
  };

  bool knows(WindowHandle window) override { return find(window) != nullptr; }
  WindowRecord* find(WindowHandle window);
  // Any window that is left, for the questions SDL answers only about a window.
  SDL_Window* anyWindow();
  // The frame a window of this style gets: none without framing styles, else the window
  // manager's (none on a bare X server).
  Frame frameFor(std::uint32_t style);
  // Places the client area and sends the size message when the client size changed.
  void placeClient(WindowHandle window, WindowRecord& record, std::int32_t x, std::int32_t y,
                   std::int32_t width, std::int32_t height);
  // Asks the window manager again where it put a window elsewhere than asked.
  void settlePlacements();
  void sendSize(WindowHandle window, WindowRecord& record, std::int32_t width, std::int32_t height);
  std::intptr_t send(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                     std::intptr_t lParam);
  void destroyWindow(WindowHandle window);
  void pumpEvents();
  void translateEvent(const SDL_Event& event);
  void translateKey(const SDL_Event& event);
  // True once the connection to the desktop has broken; the first time, says so on standard
  // error and posts the quit message with a failure code.
  bool desktopGone();
  // Follows a full screen that the desktop entered or left by itself, and tells the procedure.
  void followDesktopFullScreen(WindowHandle window, WindowRecord& record);
  // Queues a size message when the client size changed.
  void queueSize(WindowHandle window, WindowRecord& record, std::int32_t width,
                 std::int32_t height);
  // Follows the window's size on the X server while a full screen asked for has not come: once
  // it changes, it was given; by the deadline, the window stays as it is and the procedure is
  // told so. True when the wait ended without it.
  bool awaitGrant(WindowHandle window, WindowRecord& record);
  bool awaitGrants();
  void dropGrant(WindowRecord& record);

  win32_shape::KeyLatch& keys_;
  std::map<WindowHandle, WindowRecord> windows_;
  Frame knownFrame_;
  bool desktopLost_ = false;
};

}  // namespace rollwisp::sdl
