/*
 * Checks the list handling behind the desktop's monitors on lists built in memory, so no display
 * is needed. One test reorders a list to put the primary first, one picks the monitor for a
 * window's rectangle, and one turns list positions into handles and back. A position in the list
 * is what identifies a monitor in the last two, so a result means something only for the list it
 * came from.
 */
#include "sdl/desktop_monitors.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace rollwisp::sdl {
namespace {

// Monitors stand side by side with their tops at 0. The right edge is left + width, so monitor(0,
// 960) and monitor(960, 960) touch without overlapping.
MonitorInfo monitor(std::int32_t left, std::int32_t width, bool primary = false) {
  MonitorInfo info;
  info.monitor = Rect{left, 0, left + width, 1080};
  info.work = info.monitor;
  info.flags = primary ? monitorInfoPrimary : 0;
  return info;
}

// The left edge stands for the whole monitor, so the monitors of one case need different ones.
std::vector<std::int32_t> lefts(const std::vector<MonitorInfo>& monitors) {
  std::vector<std::int32_t> result;
  for (const MonitorInfo& info : monitors) {
    result.push_back(info.monitor.left);
  }
  return result;
}

// Moving the primary must not swap it with the first: lefts 0, 960, 1920 with the last primary
// give 1920, 0, 960, not 1920, 960, 0.
TEST(DesktopMonitorsTest, ThePrimaryComesFirstAndTheOthersKeepTheirOrder) {
  struct Case {
    const char* name;
    std::vector<MonitorInfo> monitors;
    std::vector<std::int32_t> expected;
  };
  const Case cases[] = {
      {"primary last",
       {monitor(0, 960), monitor(960, 960), monitor(1920, 960, true)},
       {1920, 0, 960}},
      {"primary in the middle",
       {monitor(0, 960), monitor(960, 960, true), monitor(1920, 960)},
       {960, 0, 1920}},
      {"primary first", {monitor(0, 960, true), monitor(960, 960)}, {0, 960}},
      {"no primary", {monitor(960, 960), monitor(0, 960)}, {960, 0}},
      {"none at all", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<MonitorInfo> monitors = c.monitors;
    putPrimaryFirst(monitors);
    EXPECT_EQ(lefts(monitors), c.expected);
    // The expected order differs from the given one only where a primary had to move, so its flag
    // must have moved with its rectangle.
    if (!monitors.empty() && c.expected != lefts(c.monitors)) {
      EXPECT_NE(monitors.front().flags & monitorInfoPrimary, 0u);
    }
  }
}

TEST(DesktopMonitorsTest, AWindowBelongsToTheMonitorThatHoldsMostOfIt) {
  const std::vector<MonitorInfo> monitors = {monitor(0, 1920, true), monitor(1920, 2560)};
  struct Case {
    const char* name;
    Rect client;
    std::uint32_t flags;
    std::optional<std::size_t> expected;
  };
  // The flags decide only when no monitor is touched. 1800 to 2800 has 120 columns on the first
  // and 880 on the second, giving 1; 5000 lies past the second's right edge at 4480, so that one
  // is nearest.
  const Case cases[] = {
      {"inside the first", Rect{480, 270, 1440, 810}, monitorDefaultToNearest, 0},
      {"inside the second", Rect{2200, 300, 3166, 869}, monitorDefaultToPrimary, 1},
      {"more on the second", Rect{1800, 0, 2800, 500}, 0, 1},
      {"more on the first", Rect{1000, 0, 2000, 500}, 0, 0},
      {"on none, nearest asked", Rect{5000, 0, 5200, 100}, monitorDefaultToNearest, 1},
      {"on none, primary asked", Rect{5000, 0, 5200, 100}, monitorDefaultToPrimary, 0},
      {"on none, nothing asked", Rect{5000, 0, 5200, 100}, 0, std::nullopt},
      {"empty client on none", Rect{-50, -50, -50, -50}, monitorDefaultToNearest, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(monitorHolding(c.client, monitors, c.flags), c.expected);
  }
  // With no monitors even the primary default has nothing to give.
  EXPECT_EQ(monitorHolding(Rect{0, 0, 10, 10}, {}, monitorDefaultToPrimary), std::nullopt);
}

TEST(DesktopMonitorsTest, HandlesNameTheMonitorsOfTheListAndNoOthers) {
  for (std::size_t index : {0u, 1u, 5u}) {
    EXPECT_EQ(monitorIndex(monitorHandle(index), 6), index);
  }
  // Null is no monitor, so the handle of index 0 cannot be null.
  EXPECT_EQ(monitorIndex(nullptr, 6), std::nullopt);
  // Index 6 is one past the end of six.
  EXPECT_EQ(monitorIndex(monitorHandle(6), 6), std::nullopt);
  EXPECT_EQ(monitorIndex(monitorHandle(0), 0), std::nullopt);
}

}  // namespace
}  // namespace rollwisp::sdl
