/*
 * Writes marker comments by driving Word's selection: the insertion point is placed first, then a
 * comment is added there or the selected one is changed, so callers find the insertion point
 * moved. The keyword for a type and role travels as the comment's initials. A new comment gets
 * them through Word's user initials, which must be set before it is added, while an existing one
 * has them set on the comment itself.
 */
#include "kivo/word/services/comment_insertion.h"

#include "host/ui/message_box.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/settings_lookup.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/user_initials.h"
#include "kivo/word/services/word_edit_bracket.h"

#include <string>

namespace {

const KivoString &markerKeyword(int type, int isEnd) {
  return isEnd != 0 ? markerEndKeyword(type) : markerStartKeyword(type);
}

void showDebugValue(const char *label, const std::string &value) {
  showDebugMessage(KivoString(label + value), host::ui::MB_OK);
}

} // namespace

void insertAnnotation(KivoStatus &status, int position, int type, int isEnd,
                      const KivoString &text) {
  // The user's own initials come back when the outermost Word edit closes.
  setUserInitials(status, markerKeyword(type, isEnd));
  // Exactly this word: the trace is for the developers who set it.
  const bool debug = lookupSetting("DebugArea") == KivoString("DOCWORD");
  if (debug) {
    showDebugValue("Initials: ", readUserInitials().str());
  }
  setCursor(status, position);
  if (debug) {
    showDebugValue("Inserting Position: ", std::to_string(position));
  }
  addCommentAtSelection(text);
  if (debug) {
    showDebugValue("Annotation text before inserting: ", text.str());
    // Read back after the insertion, so this shows where adding the comment left the insertion
    // point, not the position asked for.
    showDebugValue("Cursor at: ", std::to_string(currentSelectionStart()));
  }
}

void addCommentAtSelection(const KivoString &text) { insertCommentAtSelection(text); }

void rewriteMarkerComment(KivoStatus &status, int position, int type, int isEnd,
                          const KivoString &text) {
  setCursor(status, position);
  // The initials are set on selected comments, so the selection must first take in the mark, which
  // is one character wide.
  moveRightChars(1, 1);
  setSelectedCommentsInitials(markerKeyword(type, isEnd));
  // The rewrite is the layer's own bookkeeping, not a change the user should review.
  const bool tracked = getTrackRevisions() != 0;
  if (tracked) {
    setTrackRevisions(0);
  }
  // Tracking comes back on however the function is left, also when replacing the text raises; a
  // document that was not tracked stays untracked.
  kivo_automation::OnExit trackAgain([tracked] {
    if (tracked) {
      setTrackRevisions(1);
    }
  });
  setCommentTextAt(status, position, text);
}

void setCommentTextAt(KivoStatus &status, int position, const KivoString &text) {
  KivoWordEdit edit;
  setCursor(status, position);
  // The mark is the single character at the position: for 120 the selection is 120 to 121.
  selectRange(status, position, position + 1);
  replaceSelectedCommentText(text);
  setCursor(status, position);
}
