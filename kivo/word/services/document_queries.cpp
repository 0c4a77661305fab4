/*
 * Answers questions about the active document by asking Word anew on each call, with nothing kept
 * between calls. The comment questions go through the document's comment collection, except the
 * one about the next character, which works through the selection.
 */
#include "kivo/word/services/document_queries.h"

#include "kivo/foundation/message_ids.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/elements/document_status_codes.h"
#include "kivo/word/services/marker_keywords.h"

using namespace kivo_automation;

bool countComments() { return guardedCount(getActiveDocumentComments()) > 0; }

bool hasDocumentPath() { return !fromWord(wordGet(activeDocument(), &Document::get_Path)).isEmpty(); }

bool hasCommentWithKeyword(int type) {
  const KivoString &start = markerStartKeyword(type);
  const KivoString &end = markerEndKeyword(type);
  const ComPtr<Comments> comments = getActiveDocumentComments();
  const LONG count = guardedCount(comments);
  // Word's collections count from 1, so the last index is the count itself.
  for (LONG i = 1; i <= count; ++i) {
    const KivoString initials =
        fromWord(wordGet(wordGet(comments, &Comments::Item, i), &Comment::get_Initial));
    if (initials == start || initials == end)
      return true;
  }
  return false;
}

KivoString getCharAfterCursor() {
  const long position = currentSelectionStart();
  // A mark takes one character: at position 57 the selection becomes 57 to 58.
  setSelectionRange(position, position + 1);
  const KivoString text = getSelectedCommentText();
  // Collapses to the old start; a selection that had a length is not restored.
  setSelectionRange(position, position);
  return text;
}

void requireOpenDocument(KivoStatus &status, const KivoString &name) {
  if (activateWindowByCaption(name) == 0)
    status = KivoStatus(kDocumentNotActivated, kMsgNoWindowWithCaption, name);
}
