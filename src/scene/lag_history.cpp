#include "scene/lag_history.hpp"

#include <algorithm>

namespace rollwisp {

void LagHistory::add(float elapsedSeconds, float lag) {
  // Comparisons with NaN are false, so these also catch not-a-number.
  const float seconds = elapsedSeconds > 0.0f ? std::min(elapsedSeconds, windowSeconds) : 0.0f;
  const float value = lag > 0.0f ? lag : 0.0f;
  open_ = openHasFrame_ ? std::max(open_, value) : value;
  openHasFrame_ = true;
  openColumns_ += seconds * columnsPerSecond;
  // Bounded: openColumns_ stays below one more than the whole ring.
  while (openColumns_ >= 1.0f) {
    columns_[next_] = open_;
    next_ = (next_ + 1) % columnCount;
    openColumns_ -= 1.0f;
    // The rest of this frame, if any, belongs to the next column.
    open_ = value;
    openHasFrame_ = openColumns_ > 0.0f;
  }
}

float LagHistory::column(std::size_t index) const {
  return columns_[(next_ + index) % columnCount];
}

float LagHistory::largest() const {
  return *std::max_element(columns_.begin(), columns_.end());
}

}  // namespace rollwisp
