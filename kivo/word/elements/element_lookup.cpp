/*
 * Turns Word's selection or insertion point into a pair of markers and builds an element body from
 * them. getElementAtSelection refuses unsuitable states first, then opens a Word edit, picks
 * markersAtCursor or markersForSelection, and places the selection by the result. Where no command
 * fits, the markers describe a plain range, with 0 in the start marker and 1 in the end marker.
 */
#include "kivo/word/elements/element_lookup.h"

#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/word_document.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/kivo_word_range.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

namespace {

// The whole main text, up to its last character, as a plain range.
void wholeStoryMarkers(KivoStatus &status, KivoWordMarker &startMarker, KivoWordMarker &endMarker) {
  status = okStatus();
  selectWholeStory();
  startMarker = KivoWordMarker(selectionStart(), 0);
  endMarker = KivoWordMarker(selectionEnd() - 1, 1);
}

// The first comment of the selection is read as standing at the selection start; it names the
// element only when its mark really is there.
bool startsOnComment(int start, int end) {
  return findCommentReferenceInRange(start, end) == start;
}

} // namespace

void markersForSelection(KivoStatus &status, KivoWordMarker &startMarker,
                         KivoWordMarker &endMarker) {
  const KivoWordRange selection(status);
  KivoWordMarker marker = commentMarkAtSelection(status);
  if (status.isOk() && startsOnComment(selection.getStart(), selection.getEnd())) {
    if (marker.getEndFlag() == 1) {
      status = KivoStatus(12, kMsgSelectionStartsOnEndMarker);
      return;
    }
    startMarker = marker;
    // An OPEN is not searched for a partner and counts only when selected alone: with its mark at
    // 40, a selection from 40 to 41 is the OPEN, while 40 to 60 becomes a plain range.
    if (marker.getType() != kMarkerOpen) {
      endMarker = marker.findPartnerByKeyword(status);
      if (status.isOk() || selection.getEnd() == endMarker.getPosition() + 1) {
        return;
      }
    } else if (selection.getEnd() == marker.getPosition() + 1) {
      return;
    }
  }
  // A failed marker search is no error here: the selection still serves as a plain range, so the
  // status is cleared and both markers are overwritten.
  status = okStatus();
  startMarker = KivoWordMarker(selection.getStart(), 0);
  endMarker = KivoWordMarker(selection.getEnd(), 1);
}

void markersAtCursor(KivoStatus &status, KivoWordMarker &startMarker, KivoWordMarker &endMarker) {
  KivoWordMarker marker = previousCommentMark(status);
  if (!status.isOk()) {
    wholeStoryMarkers(status, startMarker, endMarker);
    return;
  }
  // Regions that closed before the insertion point are skipped whole.
  while (marker.getEndFlag() == 1 && status.isOk()) {
    // With a region from 10 to 20 and the cursor at 30, the END at 20 leads to the START at 10,
    // and the search goes on from the mark before it. An END found there is skipped the same way;
    // a START ends the loop as the enclosing region.
    marker = marker.findPartnerByKeyword(status);
    if (status.isOk() && marker.movePrevious(status) == 0) {
      // Nothing opens before them: the insertion point lies at the top level.
      wholeStoryMarkers(status, startMarker, endMarker);
      return;
    }
  }
  if (!status.isOk()) {
    return;
  }
  startMarker = marker;
  // For an OPEN, endMarker stays as the caller passed it.
  if (marker.getType() != kMarkerOpen) {
    endMarker = marker.findPartnerByKeyword(status);
  }
}

KivWordGenericKivoElement *getElementAtSelection(KivoStatus &status, int allowInsertionPoint,
                                                 int allowSelection, int &kind) {
  kind = 2;
  if (isPrintPreview()) {
    status = KivoStatus(16, kMsgPrintPreviewOn);
    return nullptr;
  }
  const bool insertionPoint = !hasSelection();
  if (insertionPoint && allowInsertionPoint == 0) {
    status = KivoStatus(6, kMsgInsertionPointNotAllowed);
    return nullptr;
  }
  if (!insertionPoint && allowSelection == 0) {
    status = KivoStatus(7, kMsgSelectionNotAllowed);
    return nullptr;
  }
  kind = insertionPoint ? 1 : 0;
  KivoWordEdit edit(0, 0);
  // Read before the marker search, which may select the whole story and so lose the user's
  // position.
  const int userStart = selectionStart();
  KivoWordMarker startMarker;
  KivoWordMarker endMarker;
  if (insertionPoint) {
    markersAtCursor(status, startMarker, endMarker);
  } else {
    markersForSelection(status, startMarker, endMarker);
  }
  KivWordGenericKivoElement *element = nullptr;
  if (status.isOk()) {
    const KivoWordDocument document = findActiveGenDocument(status);
    if (status.isOk()) {
      element =
          new KivWordGenericKivoElement(status, document.getDocumentId(), startMarker, endMarker);
    }
    if (element != nullptr && status.isOk()) {
      if (insertionPoint) {
        // A plain range has no START mark to stand after: the insertion point stays put.
        setCursor(status, element->isSelection() ? userStart : element->getStartPosition() + 1);
      } else {
        element->select(status, 0);
      }
    }
  }
  // Whatever failed inside the edit is reported as 12; the codes 16, 6 and 7 come from the checks
  // before it.
  if (!status.isOk()) {
    status = KivoStatus(12, kMsgNoElementAtSelection);
  }
  edit.close();
  return element;
}
