/*
 * Checks bookkeeping that needs no real window: a table of window classes by name, a window's two
 * style words, and posted messages with the quit message kept behind them. Each test builds one of
 * these on its own and covers refused calls too, which answer with zero, false or null.
 */
#include "win32_shape/window_bookkeeping.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace rollwisp::win32_shape {
namespace {

// Never called; the table only needs an address that is not null and that find can give back.
std::intptr_t procedure(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t) {
  return 0;
}

WindowHandle handle(std::uintptr_t value) {
  return reinterpret_cast<WindowHandle>(value);
}

TEST(WindowClassTableTest, NamesAClassOnceAndForgetsItWhenRemoved) {
  WindowClassTable table;
  WindowClass first;
  first.className = "Rollwisp";
  first.procedure = procedure;
  EXPECT_NE(table.add(first), 0);
  EXPECT_EQ(table.add(first), 0) << "a name already taken";
  WindowClass unnamed = first;
  unnamed.className = nullptr;
  // Gets a free name of its own, so that its refusal can only come from the missing procedure.
  WindowClass withoutProcedure = first;
  withoutProcedure.className = "Other";
  withoutProcedure.procedure = nullptr;
  EXPECT_EQ(table.add(unnamed), 0);
  EXPECT_EQ(table.add(withoutProcedure), 0);

  ASSERT_NE(table.find("Rollwisp"), nullptr);
  EXPECT_EQ(table.find("Rollwisp")->procedure, procedure);
  // The refused class left no entry behind.
  EXPECT_EQ(table.find("Other"), nullptr);
  EXPECT_EQ(table.find(nullptr), nullptr);

  EXPECT_TRUE(table.remove("Rollwisp"));
  EXPECT_FALSE(table.remove("Rollwisp"));
  EXPECT_FALSE(table.remove(nullptr));
  EXPECT_EQ(table.find("Rollwisp"), nullptr);
  EXPECT_NE(table.add(first), 0) << "a removed name is free again";
}

TEST(WindowStylesTest, ReadsAndWritesTheTwoStyleWordsOnly) {
  WindowStyles styles{stylePopup, 0x8};
  EXPECT_EQ(styles.get(windowLongStyle), static_cast<std::int32_t>(stylePopup));
  EXPECT_EQ(styles.get(windowLongExStyle), 0x8);
  // set answers with the value it replaces, so the old style comes back here and the new one is
  // read from the field.
  EXPECT_EQ(styles.set(windowLongStyle, 0x00CF0000), static_cast<std::int32_t>(stylePopup));
  EXPECT_EQ(styles.set(windowLongExStyle, 0), 0x8);
  EXPECT_EQ(styles.style, 0x00CF0000u);
  EXPECT_EQ(styles.exStyle, 0u);
  // GWLP_WNDPROC and the like are not kept.
  EXPECT_EQ(styles.set(-4, 7), 0);
  EXPECT_EQ(styles.get(-4), 0);
  EXPECT_EQ(styles.style, 0x00CF0000u);
}

TEST(PostedMessagesTest, QuitComesAfterEveryPostedMessageAndOnce) {
  PostedMessages posted;
  EXPECT_FALSE(posted.pending());
  posted.post(WindowMessage{handle(1), messageSize, 0, 0});
  posted.postQuit(3);
  posted.post(WindowMessage{handle(2), messageActivate, 1, 0});
  posted.post(WindowMessage{handle(1), messageClose, 0, 0});
  // Takes out the size and close messages of window 1. The activate message of window 2 stays, and
  // so does the quit, which belongs to no window; it was asked for before the activate message but
  // is taken after it.
  posted.dropFor(handle(1));
  EXPECT_TRUE(posted.pending());

  std::vector<std::uint32_t> taken;
  WindowMessage message;
  // Bounded, so that a quit message handed out for ever fails rather than hangs.
  while (taken.size() < 8 && (posted.takePosted(message) || posted.takeQuit(message))) {
    taken.push_back(message.message);
    if (message.message == messageQuit) {
      EXPECT_EQ(message.window, nullptr);
      EXPECT_EQ(message.wParam, 3u);
    }
  }
  EXPECT_EQ(taken, (std::vector<std::uint32_t>{messageActivate, messageQuit}));
  EXPECT_FALSE(posted.pending());
}

}  // namespace
}  // namespace rollwisp::win32_shape
