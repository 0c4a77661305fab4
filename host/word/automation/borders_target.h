// What a Borders object reads and sets: the six borders of a table, or the one border all
// round a picture.
#pragma once

#include "host/word/model/records.h"

#include <functional>

namespace host::word::automation {

struct BordersTarget {
  // Border by Word's index, -1 top .. -6 vertical.
  std::function<host::word::Border(int index)> get;
  std::function<void(int index, const host::word::Border &border)> set;
  int count = 6;
  int defaultLineStyle = 1; // what Enable switches on
};

} // namespace host::word::automation
