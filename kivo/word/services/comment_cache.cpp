/*
 * Holds one shared collection of Word comments; each caching call replaces it with the comments of
 * a range, and releaseCachedComments leaves it null.
 */
#include "kivo/word/services/comment_cache.h"

#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"

#include <utility>

using host::com::ComPtr;
using host::word::automation::Comments;

namespace {

ComPtr<Comments> &cache() {
  static ComPtr<Comments> comments;
  return comments;
}

// The new collection is held before the old one goes.
void replaceCache(ComPtr<Comments> comments) { cache() = std::move(comments); }

// Reads the selection's start before the fetch and sets it as both bounds afterwards: a selection
// from 10 to 20 comes back as an insertion point at 10.
void cacheRangeKeepingInsertionPoint(long start, long end) {
  const long insertionPoint = currentSelectionStart();
  replaceCache(getRangeComments(start, end));
  setSelectionRange(insertionPoint, insertionPoint);
}

} // namespace

void cacheAllComments() {
  long storyEnd = 0;
  getUnitEndAt(host::word::automation::wdStory, 0, storyEnd);
  replaceCache(getRangeComments(0, storyEnd));
}

void cacheCommentsBeforeSelection() { cacheRangeKeepingInsertionPoint(0, currentSelectionStart()); }

void cacheCommentsInRange(KivoStatus &, int start, int end) {
  cacheRangeKeepingInsertionPoint(start, end);
}

// Refers to the cache itself, so a later fetch or release changes what the holder sees.
const ComPtr<Comments> &getCachedComments() { return cache(); }

void releaseCachedComments() { replaceCache(nullptr); }
