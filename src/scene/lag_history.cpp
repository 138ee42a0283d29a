#include "scene/lag_history.hpp"

#include <algorithm>

namespace rollwisp {

LagHistory lagHistory;

void LagHistory::add(float elapsedSeconds, float lag) {
  // Comparisons with NaN are false, so these also catch not-a-number.
  const float seconds = elapsedSeconds > 0.0f ? std::min(elapsedSeconds, windowSeconds) : 0.0f;
  const float value = lag > 0.0f ? lag : 0.0f;
  open_ = openHasFrame_ ? std::max(open_, value) : value;
  openHasFrame_ = true;
  openSeconds_ += seconds;
  // Bounded: openSeconds_ stays below one column plus the window.
  while (openSeconds_ >= columnSeconds) {
    columns_[next_] = open_;
    next_ = (next_ + 1) % columnCount;
    openSeconds_ -= columnSeconds;
    // The rest of this frame, if any, belongs to the next column.
    open_ = value;
    openHasFrame_ = openSeconds_ > 0.0f;
  }
}

float LagHistory::column(std::size_t index) const {
  return columns_[(next_ + index) % columnCount];
}

float LagHistory::largest() const {
  return *std::max_element(columns_.begin(), columns_.end());
}

}  // namespace rollwisp
