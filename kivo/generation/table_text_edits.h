// What both of the table command's roads, tables made text and text made tables again, read and
// edit in the document around a region's tables.
#pragma once

#include "kivo/word/services/selection_helpers.h"

#include <string>

// The bookmark that keeps a selection's end while its tables change length before it.
inline constexpr const char *kSelectionEnd = "SelectionEnd";

// The character that stands where a comment is anchored in the raw text.
inline constexpr char kCommentMark = '\x05';

// The raw text of the line up to the position, from the paragraph, cell or row end before it.
[[nodiscard]] std::string lineBefore(int position);

// Word replaces in the whole document at a bare insertion point: a selection that is empty is
// left alone. The replacement changes the length inside the selection only, so the selection is
// set again over what it became.
template <typename Replace> void replaceInSelection(Replace replace) {
  if (!hasSelection()) {
    return;
  }
  KivoStatus status;
  const int start = selectionStart();
  const int end = selectionEnd();
  const int after = documentEnd() - end;
  selectRange(status, start, end);
  replace();
  selectRange(status, start, documentEnd() - after);
}
