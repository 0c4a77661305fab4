#include "kivo/word/elements/word_object.h"

#include "host/com/com_error.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/elements/word_error_status.h"
#include "kivo/word/services/kivo_word_range.h"
#include "kivo/word/services/selection_helpers.h"

namespace {

constexpr int kCopyFailed = 59;
constexpr long kCharacterUnit = 1;

// Selects the last character of the paragraph holding the position; when that is not a
// paragraph mark (the end of a cell or of the document), the character after it.
void selectParagraphEnd(KivoStatus &status, int position) {
  setCursor(status, position);
  moveDownParagraphs(1, 0);
  moveLeftChars(1, 1);
  if (getSelectionChars(1) != KivoString("\r")) {
    moveRightChars(1, 0);
    moveRightChars(1, 1);
  }
}

} // namespace

// Outside a table the region is copied with the mark that ends its paragraph, so that pasting
// it makes whole paragraphs: the mark is duplicated right after the region, copied with it and
// taken out again.
int KivoWordObject::copyRegion(KivoStatus &status, int keepSelection) {
  KivoWordRange saved;
  if (keepSelection != 0) {
    saved = KivoWordRange(status);
    if (status.isError()) {
      return 0;
    }
  }
  select(status, 0);
  if (status.isError()) {
    return 0;
  }
  const int start = selectionStart();
  const int end = selectionEnd();
  bool duplicated = false;
  try {
    if (isSelectionInTable() != 0) {
      // Inside one cell the two markers stay behind; across columns they come along.
      if (isSingleTableColumn()) {
        selectRange(status, start + 1, end - 1);
      } else {
        selectRange(status, start, end);
      }
      copySelectionToClipboard();
    } else {
      selectParagraphEnd(status, end);
      copySelectionToClipboard();
      setCursor(status, end);
      pasteClipboard();
      duplicated = true;
      selectRange(status, start, end + 1);
      copySelectionToClipboard();
    }
  } catch (const host::com::ComError &error) {
    status = wordErrorStatus(kCopyFailed, error);
  }
  if (duplicated) {
    try {
      selectRange(status, end, end + 1);
      deleteAtSelection(kCharacterUnit, 1);
    } catch (const host::com::ComError &error) {
      if (status.isOk()) {
        status = wordErrorStatus(kCopyFailed, error);
      }
    }
  }
  if (status.isError()) {
    return 0;
  }
  if (keepSelection != 0) {
    saved.apply(status);
    return status.isOk() ? 1 : 0;
  }
  return 1;
}
