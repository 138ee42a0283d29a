#pragma once
// An owning reference to a COM interface: holds one reference and calls Release once when it
// goes away, so every wrapper of the backend gives its object back exactly once.

#include <utility>

namespace rollwisp::win32_d3d9 {

template <typename Interface>
class ComHandle {
 public:
  ComHandle() = default;
  explicit ComHandle(Interface* object) : object_(object) {}
  ComHandle(const ComHandle&) = delete;
  ComHandle& operator=(const ComHandle&) = delete;
  ComHandle(ComHandle&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComHandle& operator=(ComHandle&& other) noexcept {
    if (this != &other) {
      release();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  ~ComHandle() { release(); }

  Interface* get() const { return object_; }
  Interface* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  void release() {
    if (object_ != nullptr) {
      object_->Release();
      object_ = nullptr;
    }
  }

  Interface* object_ = nullptr;
};

}  // namespace rollwisp::win32_d3d9
