#pragma once
// An owning reference to a COM interface: holds one reference and calls Release once when it
// goes away, so every wrapper of the backend gives its object back exactly once.

namespace rollwisp::win32_d3d9 {

template <typename Interface>
class ComHandle {
 public:
  explicit ComHandle(Interface* object) : object_(object) {}
  ComHandle(const ComHandle&) = delete;
  ComHandle& operator=(const ComHandle&) = delete;
  ~ComHandle() {
    if (object_ != nullptr) {
      object_->Release();
    }
  }

  Interface* get() const { return object_; }
  Interface* operator->() const { return object_; }

 private:
  Interface* object_;
};

}  // namespace rollwisp::win32_d3d9
