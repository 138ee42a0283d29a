#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "input/key_codes.hpp"
#include "web/dom_key_codes.hpp"
#include "web/page_keys.hpp"

namespace rollwisp::web {
namespace {

TEST(DomKeyCodes, NamesOfPhysicalKeysGiveTheirDirectInputCodes) {
  struct Case {
    std::string_view code;
    KeyCode expected;
  };
  const Case cases[] = {
      // Every key the program reads.
      {"Escape", keyEscape},
      {"Minus", keyMinus},
      {"Equal", keyEquals},
      {"KeyW", keyW},
      {"KeyT", keyT},
      {"Enter", keyReturn},
      {"KeyA", keyA},
      {"KeyS", keyS},
      {"KeyD", keyD},
      {"KeyG", keyG},
      {"KeyH", keyH},
      {"AltLeft", keyLeftAlt},
      {"Space", keySpace},
      {"NumpadSubtract", keyPadMinus},
      {"NumpadAdd", keyPadPlus},
      {"AltRight", keyRightAlt},
      {"ArrowUp", keyUp},
      {"ArrowLeft", keyLeft},
      {"ArrowRight", keyRight},
      {"ArrowDown", keyDown},
      // Keys whose codes differ from their neighbours' or that browsers name in two ways.
      {"NumpadEnter", 0x9C},
      {"ControlRight", 0x9D},
      {"IntlBackslash", 0x56},
      {"MetaLeft", 0xDB},
      {"OSLeft", 0xDB},
      {"F12", 0x58},
      // The code names the place on the keyboard: a French keyboard's A is "KeyQ".
      {"KeyQ", 0x10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyCodeOfDomCode(c.code), c.expected) << c.code;
  }
}

TEST(DomKeyCodes, UnknownNamesGiveNoKey) {
  for (std::string_view code : {"", "Unidentified", "keyw", "KeyW ", "Fn", "w"}) {
    EXPECT_EQ(keyCodeOfDomCode(code), noKeyCode) << '"' << code << '"';
  }
}

std::array<std::uint8_t, PageKeys::stateSize> read(PageKeys& keys) {
  std::array<std::uint8_t, PageKeys::stateSize> state{};
  state.fill(0x55);
  keys.read(state.data());
  return state;
}

TEST(PageKeys, HeldKeysReadDownInEveryReadAndOthersUp) {
  PageKeys keys;
  keys.keyDown(keyW, false);
  keys.keyDown(keyW, true);
  for (int poll = 0; poll < 3; ++poll) {
    const auto state = read(keys);
    EXPECT_EQ(state[keyW], 0x80);
    EXPECT_EQ(state[keyS], 0x00);
  }
  keys.keyUp(keyW);
  EXPECT_EQ(read(keys)[keyW], 0x00);
}

TEST(PageKeys, ATapBetweenTwoReadsIsDownInTheNextReadOnce) {
  PageKeys keys;
  keys.keyDown(keyH, false);
  keys.keyUp(keyH);
  EXPECT_EQ(read(keys)[keyH], 0x80);
  EXPECT_EQ(read(keys)[keyH], 0x00);
}

TEST(PageKeys, ARepeatIsNoNewPressButTellsTheKeyIsDown) {
  PageKeys keys;
  // The page got the focus while the key was held: it hears only repeats.
  keys.keyDown(keyD, true);
  EXPECT_EQ(read(keys)[keyD], 0x80);
  keys.keyUp(keyD);
  EXPECT_EQ(read(keys)[keyD], 0x00);
  keys.keyDown(keyD, true);
  keys.keyUp(keyD);
  EXPECT_EQ(read(keys)[keyD], 0x00) << "a repeat counted as a press";
}

TEST(PageKeys, ReleaseAllAndForgetPresses) {
  PageKeys keys;
  keys.keyDown(keyA, false);
  keys.keyDown(keyT, false);
  keys.keyUp(keyT);
  keys.releaseAll();
  auto state = read(keys);
  // Released keys still count their press since the last read.
  EXPECT_EQ(state[keyA], 0x80);
  EXPECT_EQ(state[keyT], 0x80);
  EXPECT_EQ(read(keys)[keyA], 0x00);

  keys.keyDown(keySpace, false);
  keys.keyUp(keySpace);
  keys.forgetPresses();
  EXPECT_EQ(read(keys)[keySpace], 0x00);
}

}  // namespace
}  // namespace rollwisp::web
