// Alone in its executable: it replaces the global allocation operators to count every
// allocation made while frames run.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "base/world.hpp"
#include "camera/chase_camera.hpp"
#include "fakes/fakes.hpp"
#include "input/key_input.hpp"
#include "motion/ball_driving.hpp"
#include "motion/rolling_body.hpp"
#include "scene/lag_history.hpp"

namespace {

bool counting = false;
long allocations = 0;

void* allocate(std::size_t size) {
  if (counting) {
    ++allocations;
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}

// Over-allocates with malloc and keeps the raw pointer just below the aligned block, so that it
// builds the same everywhere (aligned_alloc is missing on Windows).
void* allocateAligned(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  void* raw = allocate(size + align + sizeof(void*));
  const auto first = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*);
  void* aligned = reinterpret_cast<void*>((first + align - 1) / align * align);
  static_cast<void**>(aligned)[-1] = raw;
  return aligned;
}

void freeAligned(void* p) {
  if (p != nullptr) {
    std::free(static_cast<void**>(p)[-1]);
  }
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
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

namespace rollwisp {
namespace {

TEST(FrameAllocationTest, PollingDrivingTurningAndFollowingAllocateNothing) {
  FakeKeyboard keyboard;
  KeyInput::resetForTests();
  KeyInput::setSource(&keyboard);
  ballRadius = 8.0f;
  ball.turnAboutWorldUp = true;
  camera.setLens(80.0f, 4.0f / 3.0f, 1.0f);
  camera.aim({0, 24, -56}, {0, 0, 0}, {0, 1, 0});
  KeyInput& keys = KeyInput::instance();
  // Creating the device allocates, once, before frames are counted; so may the fake's call log.
  keys.poll();
  keyboard.calls.reserve(10'000);

  // Checks that the counter sees allocations at all.
  counting = true;
  // A direct call, which unlike a new-expression may not be optimised away.
  ::operator delete(::operator new(16));
  void* aligned = ::operator new (40, std::align_val_t{64});
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
  ::operator delete (aligned, std::align_val_t{64});
  counting = false;
  ASSERT_EQ(allocations, 2);
  allocations = 0;

  const KeyCode movement[] = {keyW, keyUp, keyS, keyDown, keyA, keyLeft, keyD, keyRight};
  int pressedSeen = 0;
  counting = true;
  for (int frame = 0; frame < 5000; ++frame) {
    const KeyCode key = movement[(frame / 37) % 8];
    keyboard.press(key);
    if (frame % 11 == 0) {
      keyboard.press(movement[(frame / 13) % 8]);
    }
    if (frame % 500 == 250) {
      // A change of foreground: the next poll re-acquires.
      keyboard.loseFocus();
      keyboard.gainFocus();
    }
    if (frame % 300 == 0) {
      camera.springEnabled = !camera.springEnabled;
    }
    keys.poll();
    pressedSeen += keys.wasPressed(key) ? 1 : 0;
    pressedSeen += keys.isDown(keySpace) ? 1 : 0;
    driveBall(1.0f / 60.0f);
    lagHistory.add(1.0f / 60.0f, camera.lagBehindRigid());
    for (const KeyCode k : movement) {
      keyboard.release(k);
    }
  }
  counting = false;

  EXPECT_EQ(allocations, 0);
  EXPECT_GT(pressedSeen, 0);
  EXPECT_GT(keyboard.reads, 5000);
  KeyInput::resetForTests();
}

}  // namespace
}  // namespace rollwisp
