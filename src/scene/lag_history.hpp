#pragma once
// The camera's lag over the last few seconds, for the lag graph: a fixed ring of time columns,
// each the largest lag of the frames that ran during it. Columns of fixed length keep the graph's
// time axis steady whether frames come ten or thousands a second; a frame longer than a column
// fills every column it spans.

#include <array>
#include <cstddef>

namespace rollwisp {

class LagHistory {
 public:
  static constexpr std::size_t columnCount = 200;
  static constexpr float windowSeconds = 5.0f;
  // Time is kept in columns, so that a frame as long as the window fills exactly all of them.
  static constexpr float columnsPerSecond = columnCount / windowSeconds;

  // A frame of elapsedSeconds that ended with the eye lag world units behind the rigid position.
  // A negative or not-a-number time counts as none, a time longer than the window as the window;
  // a lag that is not a number counts as none.
  void add(float elapsedSeconds, float lag);
  // The completed columns from the oldest (0) to the newest (columnCount - 1); those not yet
  // reached hold 0.
  float column(std::size_t index) const;
  // The largest lag of the completed columns.
  float largest() const;

 private:
  std::array<float, columnCount> columns_{};
  // Where the next completed column goes, which is where the oldest is.
  std::size_t next_ = 0;
  // The column being filled: its largest lag so far and how much of it has passed.
  float open_ = 0.0f;
  float openColumns_ = 0.0f;
  bool openHasFrame_ = false;
};

}  // namespace rollwisp
