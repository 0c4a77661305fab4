#include "host/studio/top_level_blocks.h"

#include <algorithm>

namespace host::studio {

using host::word::Position;
using host::word::TextRange;

TopLevelBlocks::TopLevelBlocks(const host::word::Document &document) : document_(document) {
  // Each table's marks make one block of it: the blocks before a table are the marks before it
  // less those the tables before it stand for.
  std::size_t folded = 0;
  for (const host::word::Table *table : document.tables()) {
    TopTable shown;
    shown.range = document.tableRange(*table);
    // Paragraph indexes count the marks before a position; the table's last character is its
    // last row's mark.
    shown.marksBefore = document.paragraphIndexAt(shown.range.start) - 1;
    shown.marksUpToEnd = document.paragraphIndexAt(shown.range.end - 1);
    shown.index = shown.marksBefore - folded;
    folded += shown.marksUpToEnd - shown.marksBefore - 1;
    tables_.push_back(shown);
  }
  // The story ends with a paragraph mark.
  count_ = document.paragraphCount() - folded;
}

const TopLevelBlocks::TopTable *TopLevelBlocks::tableAtOrBeforeBlock(std::size_t index) const {
  const auto after =
      std::upper_bound(tables_.begin(), tables_.end(), index,
                       [](std::size_t i, const TopTable &table) { return i < table.index; });
  return after == tables_.begin() ? nullptr : &*std::prev(after);
}

const TopLevelBlocks::TopTable *TopLevelBlocks::tableAtOrBefore(Position position) const {
  const auto after =
      std::upper_bound(tables_.begin(), tables_.end(), position,
                       [](Position p, const TopTable &table) { return p < table.range.start; });
  return after == tables_.begin() ? nullptr : &*std::prev(after);
}

// The marks a block outside tables stands for are its own paragraph's: its paragraph's index is
// its own index with the marks of the tables before it put back.
TextRange TopLevelBlocks::block(std::size_t index) const {
  const TopTable *table = tableAtOrBeforeBlock(index);
  if (table != nullptr && table->index == index)
    return table->range;
  const std::size_t marks =
      table == nullptr ? index : index + table->marksUpToEnd - table->index - 1;
  return document_.paragraphByIndex(marks + 1);
}

std::size_t TopLevelBlocks::indexAt(Position position) const {
  if (position >= document_.length())
    return count_ - 1;
  const TopTable *table = tableAtOrBefore(position);
  if (table == nullptr)
    return document_.paragraphIndexAt(position) - 1;
  if (position < table->range.end)
    return table->index;
  return document_.paragraphIndexAt(position) - 1 - (table->marksUpToEnd - table->index - 1);
}

TextRange TopLevelBlocks::range(std::size_t from, std::size_t to) const {
  return {block(from).start, block(to - 1).end};
}

} // namespace host::studio
