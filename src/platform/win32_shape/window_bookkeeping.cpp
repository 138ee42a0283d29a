/*
 * Keeps registered classes in a map, style words in two fields and posted messages in a queue.
 * Quitting is a flag beside that queue, so a caller gets the promised order by trying takePosted
 * before takeQuit.
 */
#include "window_bookkeeping.hpp"

namespace rollwisp::win32_shape {

std::uint16_t WindowClassTable::add(const WindowClass& windowClass) {
  if (windowClass.className == nullptr || windowClass.procedure == nullptr ||
      classes_.contains(windowClass.className)) {
    return 0;
  }
  classes_.emplace(windowClass.className, windowClass);
  // Counted after the insertion: the first class in an empty table gets 0xC001.
  return static_cast<std::uint16_t>(0xC000u + classes_.size());
}

bool WindowClassTable::remove(const char* className) {
  return className != nullptr && classes_.erase(className) == 1;
}

const WindowClass* WindowClassTable::find(const char* className) const {
  if (className == nullptr) {
    return nullptr;
  }
  const auto found = classes_.find(className);
  // Points into the map, so it holds until that class is removed; adding others does not move it.
  return found != classes_.end() ? &found->second : nullptr;
}

std::int32_t WindowStyles::get(std::int32_t index) const {
  switch (index) {
    case windowLongStyle:
      return static_cast<std::int32_t>(style);
    case windowLongExStyle:
      return static_cast<std::int32_t>(exStyle);
    default:
      return 0;
  }
}

std::int32_t WindowStyles::set(std::int32_t index, std::int32_t value) {
  std::uint32_t* field = index == windowLongStyle     ? &style
                         : index == windowLongExStyle ? &exStyle
                                                      : nullptr;
  if (field == nullptr) {
    return 0;
  }
  const auto previous = static_cast<std::int32_t>(*field);
  *field = static_cast<std::uint32_t>(value);
  return previous;
}

void PostedMessages::postQuit(std::int32_t exitCode) {
  // Posting again before takeQuit replaces the code and still yields one message.
  quitPosted_ = true;
  quitCode_ = exitCode;
}

bool PostedMessages::takePosted(WindowMessage& message) {
  if (posted_.empty()) {
    return false;
  }
  message = posted_.front();
  posted_.pop_front();
  return true;
}

bool PostedMessages::takeQuit(WindowMessage& message) {
  if (!quitPosted_) {
    return false;
  }
  quitPosted_ = false;
  // A negative code is sign-extended; narrowing wParam to 32 bits gives it back.
  message = WindowMessage{nullptr, messageQuit, static_cast<std::uintptr_t>(quitCode_), 0};
  return true;
}

void PostedMessages::dropFor(WindowHandle window) {
  // Leaves the quit flag alone; a null window would drop the thread's own messages.
  std::erase_if(posted_, [window](const WindowMessage& queued) { return queued.window == window; });
}

}  // namespace rollwisp::win32_shape
