#pragma once
// A copy of some bytes placed so that the page right after the last byte, and the one before the
// first, cannot be read: a reader that reads past either end of its data stops the test with a
// fault, where in a vector it would read whatever lies beside the data and go on.

#include <cstddef>
#include <cstdint>
#include <span>

namespace rollwisp {

class GuardedBytes {
 public:
  explicit GuardedBytes(std::span<const std::uint8_t> bytes);
  ~GuardedBytes();
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;

  std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

 private:
  void* mapping_ = nullptr;
  std::size_t mappingSize_ = 0;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace rollwisp
