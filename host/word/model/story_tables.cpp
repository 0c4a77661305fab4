/*
 * Works out where a fragment's tables end by pairing table marks with their records in order.
 */
#include "host/word/model/story_tables.h"

namespace host::word {

FragmentTables::FragmentTables(const Fragment &fragment) : f_(fragment), ends_(f_.tables.size()) {
  const std::vector<Position> marks = positionsOf(f_.text, CharClass::TableMark);
  // A table's later row mark overwrites the earlier: marks at 5 and 9 give 10.
  for (std::size_t i = 0; i < marks.size() && i < f_.marks.size(); ++i)
    if (const Fragment::MarkCopy &mark = f_.marks[i]; mark.cell < 0 && mark.table < ends_.size())
      ends_[mark.table] = marks[i] + 1;
}

} // namespace host::word
