// The main window: its class record, creation centred at half the screen, the window procedure's
// message table and the processor pinning.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/main_window.hpp"
#include "program_fixture.hpp"

namespace rollwisp {
namespace {

TEST_F(ProgramTest, ClassRecordNamesTheProcedureAndStockResources) {
  // The test only compares this handle and never follows it, so an arbitrary non-null value is
  // enough to show that the argument reaches the record.
  const auto instance = reinterpret_cast<InstanceHandle>(std::intptr_t{0x400000});
  const WindowClass record = describeWindowClass(instance);
  EXPECT_EQ(record.size, 48u);
  EXPECT_EQ(record.style, 0x23u);
  EXPECT_EQ(record.procedure, &windowProc);
  EXPECT_EQ(record.classExtraBytes, 0);
  EXPECT_EQ(record.windowExtraBytes, 0);
  EXPECT_EQ(record.instance, instance);
  EXPECT_EQ(record.stockIcon, 32512u);
  EXPECT_EQ(record.stockCursor, 32512u);
  EXPECT_STREQ(record.className, "D3D9WindowClass");
}

TEST_F(ProgramTest, WindowIsCentredAtHalfTheScreen) {
  struct Case {
    std::int32_t screenW, screenH;
    Rect client;  // requested client rectangle on the screen
  };
  // Halves and offsets are whole pixels, rounded down. For 1366 by 768 the client area is 683 by
  // 384, its left edge is (1366 - 683) / 2 = 341 and its right edge 341 + 683 = 1024, while the
  // top is (768 - 384) / 2 = 192 and the bottom 576.
  for (const Case& c :
       {Case{1920, 1080, {480, 270, 1440, 810}}, Case{1366, 768, {341, 192, 1024, 576}}}) {
    SCOPED_TRACE(c.screenW);
    // Each pass has its own fake on the stack, so the module state is reset before the fake is
    // installed and again before it goes out of scope.
    resetModuleState();
    FakeWindowSystem fake;
    fake.screenWidth = c.screenW;
    fake.screenHeight = c.screenH;
    setWindowSystem(&fake);
    const WindowClass record = describeWindowClass(nullptr);
    fake.registerClass(record);

    ASSERT_EQ(createMainWindow(record), fake.window);
    ASSERT_EQ(fake.creations.size(), 1u);
    const FakeWindowSystem::Creation& made = fake.creations[0];
    EXPECT_EQ(made.exStyle, 0x300u);
    EXPECT_EQ(made.className, "D3D9WindowClass");
    EXPECT_EQ(made.title, "Rollwisp");
    EXPECT_EQ(made.style, 0x06CA0000u);
    // The bitwise OR is zero only when all four values are zero: the window is created without a
    // place or size, and the single move checked below supplies both.
    EXPECT_EQ(made.x | made.y | made.width | made.height, 0);

    ASSERT_EQ(fake.moves.size(), 1u);
    const FakeWindowSystem::Move& move = fake.moves[0];
    // The move takes the outer rectangle, while the cases give the client one. The origin
    // therefore goes back by the left and top frame, and each extent grows by the frame on both of
    // its sides.
    EXPECT_EQ(move.x, c.client.left - fake.frame.left);
    EXPECT_EQ(move.y, c.client.top - fake.frame.top);
    EXPECT_EQ(move.width, c.client.right - c.client.left + fake.frame.left + fake.frame.right);
    EXPECT_EQ(move.height, c.client.bottom - c.client.top + fake.frame.top + fake.frame.bottom);
    EXPECT_TRUE(move.repaint);
    EXPECT_EQ(clientWidth, c.client.right - c.client.left);
    EXPECT_EQ(clientHeight, c.client.bottom - c.client.top);
    // Creation must leave the window hidden, since showing it is a separate call.
    EXPECT_FALSE(fake.visible);
    resetModuleState();
  }
}

TEST_F(ProgramTest, WindowOpensAtHalfOfThePrimaryMonitorCentredOnIt) {
  struct Case {
    const char* name;
    std::vector<Rect> monitors;  // the primary first
    bool infoFails;
    Rect client;
  };
  // The offset is taken from the primary monitor's own corner, not from the desktop origin. With
  // the primary at x = 1920 the left edge is 1920 + 480 = 2400. With a 3840 by 2160 primary whose
  // top is -2160, the client is 1920 by 1080 and starts at -2160 + 540 = -1620.
  const Case cases[] = {
      {"two side by side",
       {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}},
       false,
       {480, 270, 1440, 810}},
      {"the primary on the right",
       {{1920, 0, 3840, 1080}, {0, 0, 1920, 1080}},
       false,
       {2400, 270, 3360, 810}},
      {"a high-density primary above",
       {{0, -2160, 3840, 0}, {0, 0, 1920, 1080}},
       false,
       {960, -1620, 2880, -540}},
      // Without monitor information the whole screen stands in, as before monitors were asked.
      {"no monitor information", {{0, 0, 1920, 1080}}, true, {480, 270, 1440, 810}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetModuleState();
    FakeWindowSystem fake;
    fake.monitors = c.monitors;
    fake.monitorInfoFails = c.infoFails;
    setWindowSystem(&fake);
    const WindowClass record = describeWindowClass(nullptr);
    fake.registerClass(record);
    ASSERT_EQ(createMainWindow(record), fake.window);
    // This reads where the window ended up instead of the arguments of the move, and adds the
    // frame to get from the outer corner back to the client corner.
    EXPECT_EQ(fake.outer.left + fake.frame.left, c.client.left);
    EXPECT_EQ(fake.outer.top + fake.frame.top, c.client.top);
    EXPECT_EQ(clientWidth, c.client.right - c.client.left);
    EXPECT_EQ(clientHeight, c.client.bottom - c.client.top);
    resetModuleState();
  }
}

TEST_F(ProgramTest, ShowingExposingAndResizingLeaveAPaintPending) {
  createWindow();
  // Cleared so that a flag left over from creation cannot satisfy the first check.
  paintPending = false;
  windows.showWindow(mainWindow, showNormal);
  windows.updateWindow(mainWindow);
  EXPECT_TRUE(paintPending) << "the paint of the shown window";
  for (const auto& [message, lParam] :
       {std::pair{messagePaint, std::intptr_t{0}},
        std::pair{messageSize, FakeWindowSystem::packSize(956, 1060)}}) {
    // Cleared on each pass, so that the size message has to set the flag itself and cannot lean on
    // the paint before it.
    paintPending = false;
    windowProc(mainWindow, message, 0, lParam);
    EXPECT_TRUE(paintPending) << message;
  }
  // The default procedure validates the paint, as DefWindowProcA does.
  EXPECT_EQ(windows.defaulted.back().message, messageSize);
  // The loop sends one paint directly, so the other has to come from the earlier window calls.
  // Both must reach the default procedure even though the program keeps its own pending flag.
  EXPECT_EQ(std::count_if(windows.defaulted.begin(), windows.defaulted.end(),
                          [](const WindowMessage& m) { return m.message == messagePaint; }),
            2);
}

TEST_F(ProgramTest, FailedCreationTouchesNothingElse) {
  windows.createSucceeds = false;
  // An arbitrary marker: it survives only if the failed creation returns before it records a
  // client size.
  clientWidth = 7;
  EXPECT_EQ(createMainWindow(describeWindowClass(nullptr)), nullptr);
  EXPECT_TRUE(windows.moves.empty());
  EXPECT_EQ(clientWidth, 7);
}

TEST_F(ProgramTest, ActivationComparesTheWholeWParam) {
  struct Case {
    bool fullScreen;
    bool activeBefore;
    std::uintptr_t wParam;
    bool activeAfter;
    bool minimised;
  };
  // The value is matched as a whole, not by its low word. 1 and 2 activate and 0 deactivates,
  // which also minimises when in full screen. Windows puts a minimised flag in the high word, so
  // 0x00010001 equals none of the three and leaves the flag as it was, whether true or false; 3
  // does the same.
  const Case cases[] = {
      {false, false, 1, true, false},           {false, false, 2, true, false},
      {false, true, 0, false, false},           {true, true, 0, false, true},
      {false, true, 0x00010001, true, false},   {false, false, 0x00010001, false, false},
      {false, false, 0x00010002, false, false}, {false, true, 3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fullScreen << " " << c.activeBefore << " " << c.wParam);
    // All cases share the fixture's fake, so its records are emptied first and the checks see this
    // message alone.
    windows.showCommands.clear();
    windows.defaulted.clear();
    fullScreen = c.fullScreen;
    appActive = c.activeBefore;
    windowProc(windows.window, messageActivate, c.wParam, 0);
    EXPECT_EQ(appActive, c.activeAfter);
    EXPECT_EQ(windows.showCommands,
              c.minimised ? std::vector<std::int32_t>{showMinimize} : std::vector<std::int32_t>{});
    // The activation itself still reaches the default procedure, after the minimising.
    ASSERT_FALSE(windows.defaulted.empty());
    EXPECT_EQ(windows.defaulted.back().message, messageActivate);
    EXPECT_EQ(windows.defaulted.back().wParam, c.wParam);
  }
}

TEST_F(ProgramTest, SizeMessageRecordsTheClientSizeUnsigned) {
  struct Case {
    std::intptr_t lParam;
    std::int32_t width, height;
  };
  // The low word is the width and the high word the height, both zero-extended. 0x8000FFFF gives
  // 65535 by 32768, where a signed reading would give -1 by -32768. A size of zero is recorded
  // like any other.
  for (const Case& c : {Case{FakeWindowSystem::packSize(960, 540), 960, 540}, Case{0, 0, 0},
                        Case{static_cast<std::intptr_t>(0xFFFFFFFFu), 65535, 65535},
                        Case{static_cast<std::intptr_t>(0x8000FFFFu), 65535, 32768}}) {
    SCOPED_TRACE(c.lParam);
    windows.defaulted.clear();
    EXPECT_EQ(windowProc(windows.window, messageSize, 0, c.lParam), 0);
    EXPECT_EQ(clientWidth, c.width);
    EXPECT_EQ(clientHeight, c.height);
    EXPECT_EQ(windows.defaulted.size(), 1u);
  }
}

TEST_F(ProgramTest, DestroyPostsQuitWithoutTheDefaultProcedure) {
  EXPECT_EQ(windowProc(windows.window, messageDestroy, 0, 0), 0);
  EXPECT_TRUE(windows.defaulted.empty());
  ASSERT_EQ(windows.queue.size(), 1u);
  // The procedure must post the quit message itself, with exit code 0 in wParam.
  EXPECT_EQ(windows.queue[0].message, messageQuit);
  EXPECT_EQ(windows.queue[0].wParam, 0u);
}

TEST_F(ProgramTest, OtherMessagesGoToTheDefaultProcedure) {
  // The close message in particular: the default procedure destroys the window.
  for (std::uint32_t message : {messageClose, 0x000Fu, 0x0100u}) {
    windows.defaulted.clear();
    // 5 and 6 differ so that swapped or dropped parameters would show.
    windowProc(windows.window, message, 5, 6);
    ASSERT_EQ(windows.defaulted.size(), 1u);
    EXPECT_EQ(windows.defaulted[0].message, message);
    EXPECT_EQ(windows.defaulted[0].wParam, 5u);
    EXPECT_EQ(windows.defaulted[0].lParam, 6);
  }
}

TEST_F(ProgramTest, MainThreadIsPinnedToTheLowestAllowedProcessor) {
  struct Case {
    bool callSucceeds;
    std::uintptr_t processMask;
    std::vector<std::uintptr_t> pinned;
  };
  // The top bit of a pointer-sized mask, bit 31 or 63 depending on the build. It catches a search
  // for the lowest bit that stops early or works in a narrower type.
  const std::uintptr_t highBit = std::uintptr_t{1} << (sizeof(std::uintptr_t) * 8 - 1);
  // The expected mask keeps just the lowest set bit: 0b1100 gives 0b100 and 0b1010'0000 gives
  // 0b10'0000. An empty process mask or a failed query must lead to no pinning call at all, hence
  // the empty lists.
  const Case cases[] = {
      {true, 0b1100, {0b100}},    {true, 0b1, {0b1}}, {true, 0b1010'0000, {0b10'0000}},
      {true, highBit, {highBit}}, {true, 0, {}},      {false, 0b1100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.processMask);
    windows.threadMasks.clear();
    windows.affinityCallSucceeds = c.callSucceeds;
    windows.processMask = c.processMask;
    pinToOneProcessor();
    // Comparing the whole list also checks the number of calls, so pinning twice would fail.
    EXPECT_EQ(windows.threadMasks, c.pinned);
  }
}

}  // namespace
}  // namespace rollwisp
