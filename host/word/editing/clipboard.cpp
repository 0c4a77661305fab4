/*
 * Moves fragments between the selection and the session's clipboard. Each verb makes all its
 * checks first and throws before the document or clipboard changes, so a refused call leaves both
 * as they were. The two pastes then share one order: clear the selection, insert at the position
 * that clearing returned, record the inserted range as an insertion, and collapse the selection
 * behind it.
 */
#include "host/word/editing/clipboard.h"

#include "host/word/editing/editing_error.h"
#include "host/word/editing/tracked_edits.h"

namespace host::word {

namespace {

// Copy and Paste work on the main story, and only while the clipboard is free.
void checkAvailable(const Selection &selection, const char *verb) {
  if (selection.story() != StoryKind::Main)
    throw EditingError(EditingErrorCode::NotAvailable,
                       std::string(verb) + " is not available in the comments pane");
  const std::function<bool()> &held = selection.session().clipboardHeld;
  if (held && held())
    throw EditingError(EditingErrorCode::NotAvailable,
                       std::string(verb) + " failed: another program holds the clipboard");
}

// Clears the selection for what replaces it; returns where that goes.
Position clearForPaste(Selection &selection) {
  // An empty selection deletes nothing. Otherwise the new content goes at the end of the range
  // deleteTracked returns, so it follows whatever that range still covers.
  TextRange target = selection.range();
  if (target.start == target.end)
    return target.start;
  return deleteTracked(selection.document(), selection.session(), target).end;
}

} // namespace

void copySelection(Selection &selection) {
  checkAvailable(selection, "Copy");
  if (selection.isCollapsed())
    throw EditingError(EditingErrorCode::NotAvailable, "nothing is selected to copy");
  selection.session().clipboard = selection.document().copy(selection.range());
}

void pasteAtSelection(Selection &selection) {
  checkAvailable(selection, "Paste");
  // The clipboard is only read, so the same fragment can be pasted again.
  const std::optional<Fragment> &clipboard = selection.session().clipboard;
  if (!clipboard)
    throw EditingError(EditingErrorCode::NotAvailable, "the clipboard is empty");
  Document &document = selection.document();
  Position at = clearForPaste(selection);
  TextRange placed = document.insertFragment(at, *clipboard);
  recordInsertion(document, selection.session(), placed);
  selection.select({placed.end, placed.end});
}

void pasteSpecialAtSelection(Selection &selection, int dataType) {
  checkAvailable(selection, "PasteSpecial");
  // The type is checked before the clipboard, so an unknown type is a BadArgument even when the
  // clipboard is empty.
  if (dataType != paste_data::MetafilePicture && dataType != paste_data::Bitmap &&
      dataType != paste_data::DeviceIndependentBitmap && dataType != paste_data::EnhancedMetafile)
    throw EditingError(EditingErrorCode::BadArgument, "PasteSpecial pastes pictures only");
  const std::optional<Fragment> &clipboard = selection.session().clipboard;
  // Exactly one picture with bytes must be there; a fragment with two pictures is refused.
  if (!clipboard || clipboard->pictures.size() != 1 || !clipboard->pictures[0].bytes)
    throw EditingError(EditingErrorCode::NotAvailable, "the clipboard holds no picture");
  // Works on a copy, so that a later plain paste still finds the link cleared below.
  PictureData picture = clipboard->pictures[0];
  picture.linkedFile.clear();
  picture.savedWithDocument = true;
  Document &document = selection.document();
  Position at = clearForPaste(selection);
  document.insertPicture(at, std::move(picture));
  // A picture takes one position: inserted at 7, it is recorded as 7 to 8 and the insertion point
  // becomes 8.
  recordInsertion(document, selection.session(), {at, at + 1});
  selection.select({at + 1, at + 1});
}

} // namespace host::word
