// Where the top-level blocks of a document's story lie (its paragraphs outside tables and its
// outermost tables, as a view counts them), worked out from the paragraph marks the engine counts
// and the top-level tables it keeps: a view of one piece of a long document finds the piece
// without reading the story.
#pragma once

#include "host/word/model/document.h"

#include <cstddef>
#include <vector>

namespace host::studio {

class TopLevelBlocks {
public:
  explicit TopLevelBlocks(const host::word::Document &document);

  [[nodiscard]] std::size_t count() const { return count_; }
  // The index of the block that holds the position; the last block's for one past the story.
  [[nodiscard]] std::size_t indexAt(host::word::Position position) const;
  // From the first position of block `from` to just past the last mark of block `to` - 1
  // (from < to <= count()).
  [[nodiscard]] host::word::TextRange range(std::size_t from, std::size_t to) const;

private:
  struct TopTable {
    host::word::TextRange range;
    std::size_t index = 0; // of its block
    // The paragraph marks (cell and row marks among them) before the table and up to its end,
    // all of which its one block stands for.
    std::size_t marksBefore = 0;
    std::size_t marksUpToEnd = 0;
  };

  // The last table that starts at or before the block, or at or before the position; null when
  // none does.
  [[nodiscard]] const TopTable *tableAtOrBeforeBlock(std::size_t index) const;
  [[nodiscard]] const TopTable *tableAtOrBefore(host::word::Position position) const;
  // The range of block `index`, from its first position to just past its last mark.
  [[nodiscard]] host::word::TextRange block(std::size_t index) const;

  const host::word::Document &document_;
  std::vector<TopTable> tables_;
  std::size_t count_ = 0;
};

} // namespace host::studio
