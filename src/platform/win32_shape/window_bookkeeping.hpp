#pragma once
// What Win32 keeps of window classes, of a window's styles and of the thread's message queue,
// for the backends that stand in for it: they keep it here, alike, and carry only their own
// platform's calls.

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "base/window_system.hpp"

namespace rollwisp::win32_shape {

// The registered window classes by name.
class WindowClassTable {
 public:
  // The class's atom; 0 when it has no name or procedure, or its name is taken.
  std::uint16_t add(const WindowClass& windowClass);
  bool remove(const char* className);
  // Empty for a name that is not registered.
  const WindowClass* find(const char* className) const;

 private:
  std::map<std::string, WindowClass> classes_;
};

// The two style words that GetWindowLongA and SetWindowLongA read and write.
struct WindowStyles {
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;

  // 0 for any other index.
  std::int32_t get(std::int32_t index) const;
  // The word's previous value; an unknown index changes nothing and gives 0.
  std::int32_t set(std::int32_t index, std::int32_t value);
};

// The posted messages in their order, and the quit message, which comes after all of them.
class PostedMessages {
 public:
  void post(const WindowMessage& message) { posted_.push_back(message); }
  void postQuit(std::int32_t exitCode);
  // A posted message or the quit message waits.
  bool pending() const { return !posted_.empty() || quitPosted_; }
  // The oldest posted message; false when none is left.
  bool takePosted(WindowMessage& message);
  // The quit message once it is posted, then not again until it is posted again.
  bool takeQuit(WindowMessage& message);
  // A destroyed window's messages are not delivered.
  void dropFor(WindowHandle window);

 private:
  std::deque<WindowMessage> posted_;
  bool quitPosted_ = false;
  std::int32_t quitCode_ = 0;
};

}  // namespace rollwisp::win32_shape
