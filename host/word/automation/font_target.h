// What a Font object reads and formats: the characters of a range, the selection's insertion
// point (pending formatting) or a style's definition.
#pragma once

#include "host/word/model/formats.h"

#include <functional>
#include <vector>

namespace host::word::automation {

struct FontTarget {
  // The distinct formats of the target's characters (one for an insertion point).
  std::function<std::vector<CharFormat>()> formats;
  std::function<void(const CharFormatChange &)> apply;
};

} // namespace host::word::automation
