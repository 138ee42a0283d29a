#include "support/guarded_bytes.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <new>

namespace rollwisp {

GuardedBytes::GuardedBytes(std::span<const std::uint8_t> bytes) : size_(bytes.size()) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t dataPages = (bytes.size() + page - 1) / page + 1;
  // A guard page, the pages of the data, a guard page.
  mappingSize_ = (dataPages + 2) * page;
  mapping_ = mmap(nullptr, mappingSize_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) {
    mapping_ = nullptr;
    throw std::bad_alloc();
  }
  auto* first = static_cast<std::uint8_t*>(mapping_) + page;
  if (mprotect(first, dataPages * page, PROT_READ | PROT_WRITE) != 0) {
    munmap(mapping_, mappingSize_);
    mapping_ = nullptr;
    throw std::bad_alloc();
  }
  // The last byte of the data is the last readable one.
  auto* data = first + dataPages * page - bytes.size();
  if (!bytes.empty()) {
    std::memcpy(data, bytes.data(), bytes.size());
  }
  data_ = data;
}

GuardedBytes::~GuardedBytes() {
  if (mapping_ != nullptr) {
    munmap(mapping_, mappingSize_);
  }
}

}  // namespace rollwisp
