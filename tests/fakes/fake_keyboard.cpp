/*
 * Keeps a keyboard's whole state in one FakeKeyboard and hands out thin input and device objects
 * that read and change it. Control runs from createInput to createKeyboard to the device's calls,
 * where acquire must succeed before a read copies keys, unless a scripted result comes first. An
 * Attachment in each object links it to its source, so either side may be destroyed first.
 */
#include "fake_keyboard.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rollwisp {

namespace {

// Registers itself with its source so the source can cut it loose when it is destroyed first.
class Attachment {
 public:
  // The list holds the address of owner_ itself, not of the owner, which lets the source null it
  // later; owner must not be null.
  explicit Attachment(FakeKeyboard* owner) : owner_(owner) { owner_->attached.push_back(&owner_); }
  ~Attachment() {
    if (owner_ != nullptr) {
      auto& list = owner_->attached;
      list.erase(std::remove(list.begin(), list.end(), &owner_), list.end());
    }
  }
  // A copy would hold the owner without being listed, and would dangle once the source is gone.
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

  FakeKeyboard* owner() const { return owner_; }

 private:
  FakeKeyboard* owner_;
};

class FakeKeyboardDevice : public KeyboardDevice {
 public:
  explicit FakeKeyboardDevice(FakeKeyboard* owner) : attachment_(owner) { ++owner->liveDevices; }
  // attachment_ is destroyed after this body, so the owner is still reachable here. Releasing a
  // device also ends the acquisition, which is one flag shared by all devices of the source.
  ~FakeKeyboardDevice() override {
    if (FakeKeyboard* k = attachment_.owner()) {
      k->calls.push_back(KeyboardCall::releaseDevice);
      --k->liveDevices;
      k->acquired = false;
    }
  }

  HResult setDataFormat() override {
    FakeKeyboard* k = attachment_.owner();
    if (k == nullptr) {
      return failResult;
    }
    k->calls.push_back(KeyboardCall::setDataFormat);
    return k->setDataFormatResult;
  }

  HResult setCooperativeLevel(WindowHandle window, std::uint32_t flags) override {
    FakeKeyboard* k = attachment_.owner();
    if (k == nullptr) {
      return failResult;
    }
    k->calls.push_back(KeyboardCall::setCooperativeLevel);
    k->cooperativeWindow = window;
    k->cooperativeFlags = flags;
    return k->setCooperativeLevelResult;
  }

  HResult acquire() override {
    FakeKeyboard* k = attachment_.owner();
    if (k == nullptr) {
      return failResult;
    }
    k->calls.push_back(KeyboardCall::acquire);
    if (!k->foreground) {
      return otherAppHasPriority;
    }
    k->acquired = true;
    // A successful acquire cancels a loss not yet reported, so the next read doesn't return
    // inputLost.
    k->lostPending = false;
    return okResult;
  }

  HResult unacquire() override {
    FakeKeyboard* k = attachment_.owner();
    if (k == nullptr) {
      return failResult;
    }
    k->calls.push_back(KeyboardCall::unacquire);
    k->acquired = false;
    return okResult;
  }

  HResult getDeviceState(std::uint32_t size, std::uint8_t* state) override {
    FakeKeyboard* k = attachment_.owner();
    if (k == nullptr) {
      return failResult;
    }
    ++k->reads;
    // Scripted results go first, whether or not the device is acquired, and leave state unwritten;
    // an okResult among them is returned the same way.
    if (k->nextReadFailure < k->readFailures.size()) {
      return k->readFailures[k->nextReadFailure++];
    }
    if (failed(k->persistentReadFailure)) {
      return k->persistentReadFailure;
    }
    if (!k->acquired) {
      // The loss is reported once: after loseFocus the first read here gives inputLost, the second
      // notAcquired.
      const bool lost = k->lostPending;
      k->lostPending = false;
      return lost ? inputLost : notAcquired;
    }
    // A buffer larger than the key array keeps its old bytes past the end; a smaller one gets the
    // first keys.
    std::memcpy(state, k->keys, std::min<std::size_t>(size, sizeof(k->keys)));
    return okResult;
  }

 private:
  Attachment attachment_;
};

class FakeInputSystem : public InputSystem {
 public:
  explicit FakeInputSystem(FakeKeyboard* owner) : attachment_(owner) { ++owner->liveInputs; }
  ~FakeInputSystem() override {
    if (FakeKeyboard* k = attachment_.owner()) {
      k->calls.push_back(KeyboardCall::releaseInput);
      --k->liveInputs;
    }
  }

  HResult createKeyboard(std::unique_ptr<KeyboardDevice>& device) override {
    FakeKeyboard* k = attachment_.owner();
    if (k == nullptr) {
      return failResult;
    }
    k->calls.push_back(KeyboardCall::createKeyboard);
    // On failure the caller's pointer is left as it was.
    if (failed(k->createKeyboardResult)) {
      return k->createKeyboardResult;
    }
    device = std::make_unique<FakeKeyboardDevice>(k);
    return okResult;
  }

 private:
  Attachment attachment_;
};

}  // namespace

FakeKeyboard::FakeKeyboard()
    : instance(reinterpret_cast<InstanceHandle>(std::uintptr_t{0x400000})),
      window(reinterpret_cast<WindowHandle>(std::uintptr_t{0x1234})) {}

FakeKeyboard::~FakeKeyboard() {
  // Nulling each owner_ also keeps the objects' destructors from touching this list after it is
  // gone.
  for (FakeKeyboard** owner : attached) {
    *owner = nullptr;
  }
}

std::uint8_t FakeKeyboard::keyCodeTyping(char character) {
  const auto found = typing.find(character);
  return found != typing.end() ? found->second : std::uint8_t{0};
}

InstanceHandle FakeKeyboard::moduleHandle() {
  calls.push_back(KeyboardCall::moduleHandle);
  return instance;
}

WindowHandle FakeKeyboard::foregroundWindow() {
  calls.push_back(KeyboardCall::foregroundWindow);
  return foreground ? window : nullptr;
}

HResult FakeKeyboard::createInput(InstanceHandle forInstance, std::uint32_t version,
                                  std::unique_ptr<InputSystem>& input) {
  calls.push_back(KeyboardCall::createInput);
  // Stored before the result is checked, so a failed creation still shows its arguments.
  createdForInstance = forInstance;
  createdForVersion = version;
  if (failed(createInputResult)) {
    return createInputResult;
  }
  input = std::make_unique<FakeInputSystem>(this);
  return okResult;
}

void FakeKeyboard::loseFocus() {
  foreground = false;
  // A second loss without an acquire in between arms nothing new.
  if (acquired) {
    acquired = false;
    lostPending = true;
  }
}

}  // namespace rollwisp
