// A value at every position of a story that changes at few of them (the depth of regions, the
// hyperlink a position lies in): a long document's view needs no number for each character.
#pragma once

#include "host/word/model/word_chars.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace host::studio {

class PositionSteps {
public:
  explicit PositionSteps(int first) : first_(first) {}

  // The value from `position` on; positions come in order.
  void from(host::word::Position position, int value) {
    if (!steps_.empty() && steps_.back().first == position)
      steps_.back().second = value;
    else
      steps_.emplace_back(position, value);
  }

  [[nodiscard]] int at(host::word::Position position) const {
    const auto after = std::upper_bound(
        steps_.begin(), steps_.end(), position,
        [](host::word::Position p, const std::pair<host::word::Position, int> &step) {
          return p < step.first;
        });
    return after == steps_.begin() ? first_ : std::prev(after)->second;
  }

private:
  int first_;
  std::vector<std::pair<host::word::Position, int>> steps_;
};

} // namespace host::studio
