#include <gtest/gtest.h>

#include <string_view>

#include "input/key_codes.hpp"
#include "web/dom_key_codes.hpp"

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

}  // namespace
}  // namespace rollwisp::web
