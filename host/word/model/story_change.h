// A stretch of a document's main story kept to be put back: what an undo step holds. Putting
// it back over the stretch that stands there now gives the story the length and the content it
// had where the stretch was taken, the rest of the story being the same in both.
#pragma once

#include "host/word/model/document.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace host::word {

struct StoryChange {
  // The stretch it replaces: [start, start + length) of the story it is put back into.
  Position start = 0;
  Position length = 0;
  // The stretch's content, with its own formats and without its bookmarks.
  Fragment content;
  // The bookmarks with an end in the stretch, where they lay; a bookmark holding the whole
  // stretch keeps its place by itself.
  std::vector<std::pair<std::u16string, TextRange>> bookmarks;
  // The memory it holds, as estimated.
  std::size_t bytes = 0;
};

// The least memory a change of `length` characters holds: more than that is never kept.
std::size_t leastChangeBytes(Position length);
// Keeps the stretch `range` of `document`, as put back over `lengthThere` characters.
StoryChange keepStretch(const Document &document, TextRange range, Position lengthThere);
// Puts the change back.
void putBack(Document &document, const StoryChange &change);

} // namespace host::word
