/*
 * Replaces the global operator new and delete with versions built on malloc and free, and counts
 * the requests made between start and stop. Every operator new here ends in allocate(), which
 * updates the calling thread's counters, so start, stop and the reading of the largest block
 * belong on the thread being measured. The delete operators leave the counters alone.
 */
#include "support/allocation_counter.hpp"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Per thread, so that threads of the driver do not count for the one being measured.
thread_local bool counting = false;
thread_local long allocations = 0;
thread_local std::size_t largest = 0;

// A request is counted before malloc runs, so a failed one counts too.
void* allocate(std::size_t size) {
  if (counting) {
    ++allocations;
    largest = size > largest ? size : largest;
  }
  // malloc(0) may return null, which would pass for a failure here.
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}

// Over-allocates with malloc and keeps the raw pointer just below the aligned block, so that it
// builds the same everywhere (aligned_alloc is missing on Windows).
void* allocateAligned(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  // The extra room covers the worst shift plus the saved pointer, and it shows in the largest
  // size. With 8-byte pointers, 100 bytes aligned to 64 ask for 172; raw 1008 gives first 1016 and
  // aligned 1024, with raw kept at 1016.
  void* raw = allocate(size + align + sizeof(void*));
  const auto first = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*);
  void* aligned = reinterpret_cast<void*>((first + align - 1) / align * align);
  static_cast<void**>(aligned)[-1] = raw;
  return aligned;
}

void freeAligned(void* p) {
  // Deleting null is allowed, and there is no saved pointer below it to read.
  if (p != nullptr) {
    std::free(static_cast<void**>(p)[-1]);
  }
}

}  // namespace

namespace rollwisp {

void startCountingAllocations() {
  allocations = 0;
  largest = 0;
  counting = true;
}

long stopCountingAllocations() {
  counting = false;
  return allocations;
}

std::size_t largestCountedAllocation() {
  return largest;
}

}  // namespace rollwisp

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
// An exception leaving a noexcept function would end the program, so failure becomes null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocateAligned(size, alignment);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
// The aligned forms need freeAligned, since p is not the address malloc returned.
void operator delete(void* p, std::align_val_t) noexcept {
  freeAligned(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  freeAligned(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  freeAligned(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  freeAligned(p);
}
