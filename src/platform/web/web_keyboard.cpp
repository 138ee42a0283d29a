#include "web_keyboard.hpp"

#include <emscripten/html5.h>

#include <algorithm>
#include <iterator>

#include "dom_key_codes.hpp"
#include "web_window_system.hpp"

namespace rollwisp::web {

namespace {

constexpr HResult invalidParameter = static_cast<HResult>(0x80070057);
const char* const pageTarget = EMSCRIPTEN_EVENT_TARGET_WINDOW;

// The keys the program reads. The browser's own use of them (scrolling on Space and the arrows,
// Alt opening a menu bar) is held back; every other key keeps its meaning in the browser, and so
// do these with Control or Meta held (zooming, closing the tab).
constexpr KeyCode programKeys[] = {keyEscape,   keyMinus,   keyEquals, keyW,        keyT,
                                   keyReturn,   keyA,       keyS,      keyD,        keyG,
                                   keyH,        keyLeftAlt, keySpace,  keyPadMinus, keyPadPlus,
                                   keyRightAlt, keyUp,      keyLeft,   keyRight,    keyDown};

bool holdsBack(KeyCode code, const EmscriptenKeyboardEvent& event) {
  return !event.ctrlKey && !event.metaKey &&
         std::find(std::begin(programKeys), std::end(programKeys), code) != std::end(programKeys);
}

class WebKeyboardDevice final : public KeyboardDevice {
 public:
  explicit WebKeyboardDevice(WebKeyboardSource& source) : source_(source) {}

  HResult setDataFormat() override { return okResult; }

  HResult setCooperativeLevel(WindowHandle, std::uint32_t flags) override {
    foreground_ = (flags & cooperativeForeground) != 0;
    return okResult;
  }

  HResult acquire() override {
    if (!hasFocus()) {
      return notAcquired;
    }
    if (!acquired_) {
      source_.keys().forgetPresses();
      focusLossesAtAcquire_ = source_.windows().focusLosses();
    }
    acquired_ = true;
    return okResult;
  }

  HResult unacquire() override {
    acquired_ = false;
    return okResult;
  }

  HResult getDeviceState(std::uint32_t size, std::uint8_t* state) override {
    if (size != PageKeys::stateSize || state == nullptr) {
      return invalidParameter;
    }
    if (!acquired_) {
      return notAcquired;
    }
    // A foreground device is lost with the focus, also when the focus is back by now.
    if (!hasFocus() || source_.windows().focusLosses() != focusLossesAtAcquire_) {
      acquired_ = false;
      return inputLost;
    }
    source_.keys().read(state);
    return okResult;
  }

 private:
  bool hasFocus() { return !foreground_ || source_.windows().focusedWindow() != nullptr; }

  WebKeyboardSource& source_;
  bool foreground_ = false;
  bool acquired_ = false;
  std::uint64_t focusLossesAtAcquire_ = 0;
};

class WebInputSystem final : public InputSystem {
 public:
  explicit WebInputSystem(WebKeyboardSource& source) : source_(source) {}

  HResult createKeyboard(std::unique_ptr<KeyboardDevice>& device) override {
    device = std::make_unique<WebKeyboardDevice>(source_);
    return okResult;
  }

 private:
  WebKeyboardSource& source_;
};

}  // namespace

WebKeyboardSource::WebKeyboardSource(InstanceHandle instance, WebWindowSystem& windows)
    : instance_(instance), windows_(windows) {
  emscripten_set_keydown_callback(pageTarget, this, true, onKeyDown);
  emscripten_set_keyup_callback(pageTarget, this, true, onKeyUp);
}

WebKeyboardSource::~WebKeyboardSource() {
  emscripten_set_keydown_callback(pageTarget, nullptr, true, nullptr);
  emscripten_set_keyup_callback(pageTarget, nullptr, true, nullptr);
}

InstanceHandle WebKeyboardSource::moduleHandle() {
  return instance_;
}

std::uint8_t WebKeyboardSource::keyCodeTyping(char) {
  // A page learns what a key types only from its events: the keys by position stand alone here.
  return 0;
}

WindowHandle WebKeyboardSource::foregroundWindow() {
  return windows_.focusedWindow();
}

HResult WebKeyboardSource::createInput(InstanceHandle, std::uint32_t,
                                       std::unique_ptr<InputSystem>& input) {
  input = std::make_unique<WebInputSystem>(*this);
  return okResult;
}

PageKeys& WebKeyboardSource::keys() {
  if (windows_.focusLosses() != focusLossesSeen_) {
    focusLossesSeen_ = windows_.focusLosses();
    keys_.releaseAll();
  }
  return keys_;
}

EM_BOOL WebKeyboardSource::onKeyDown(int, const EmscriptenKeyboardEvent* event, void* self) {
  const KeyCode code = keyCodeOfDomCode(event->code);
  if (code == noKeyCode) {
    return 0;
  }
  static_cast<WebKeyboardSource*>(self)->keys().keyDown(code, event->repeat != 0);
  return holdsBack(code, *event) ? 1 : 0;
}

EM_BOOL WebKeyboardSource::onKeyUp(int, const EmscriptenKeyboardEvent* event, void* self) {
  const KeyCode code = keyCodeOfDomCode(event->code);
  if (code == noKeyCode) {
    return 0;
  }
  static_cast<WebKeyboardSource*>(self)->keys().keyUp(code);
  return holdsBack(code, *event) ? 1 : 0;
}

}  // namespace rollwisp::web
