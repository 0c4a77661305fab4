// Writing into the report: a value with its line breaks in place of its field's text, a picture,
// a marker comment, and the small edits of the insertion point the generator makes.
#include "kivo/generation/generation_steps.h"

#include "kivo/generation/generation_status_codes.h"

#include "kivo/foundation/string_arrays.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/bookmarks_facade.h"
#include "kivo/word/automation/pictures_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/capi/word_api_state.h"
#include "kivo/word/services/comment_insertion.h"
#include "kivo/word/services/language_font.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/picture_format.h"
#include "kivo/word/services/selection_helpers.h"

namespace {

// Word's command result when text went in at the end of the document instead.
constexpr short kWordInsertedAtEnd = 512;

// The characters of the active document after the position: what follows an insertion keeps
// its length, so the insertion's end is found again after Word changed what it inserted.
long charactersAfter(long position) {
  const long formerStart = getSelectionStart();
  const long formerEnd = getSelectionEnd();
  goToTarget("\\EndOfDoc");
  const long end = getSelectionStart();
  setSelectionRange(formerStart, formerEnd);
  return end - position;
}

// Puts the insertion point where the given number of characters is left before the end.
long placeBeforeTail(long tail) {
  goToTarget("\\EndOfDoc");
  const long at = getSelectionStart() - tail;
  setSelectionRange(at, at);
  return at;
}

void insertLine(const KivoString &line) {
  if (!line.isEmpty()) {
    insertText(line);
  }
  if (wordLastResult() == kWordInsertedAtEnd) {
    goToTarget("\\EndOfDoc");
  }
}

} // namespace

void KivoGenerationSteps::insertValue(KivoStatus &status, const KivoString &value, int formatted,
                                      int exactPlaceholder, int trackChanges,
                                      const KivoString &linkName, int placeholderLength) {
  const long entry = getSelectionStart();
  int first = -1;
  int last = -1;
  const bool hasBreak = findLineBreak(value, &first, &last);
  bool breakInTable = false;
  // A formatted value is already on the clipboard; taking the field's paragraph mark would
  // replace it.
  if (hasBreak && formatted == 0) {
    breakInTable = copyFieldParagraphMark();
  }
  if (!value.isEmpty()) {
    if (formatted != 0) {
      pasteClipboard();
    } else {
      const bool switchTracking = trackChanges != 0 && getTrackRevisions() == 0;
      if (switchTracking) {
        setTrackRevisions(1);
      }
      KivoString rest = value;
      while (findLineBreak(rest, &first, &last)) {
        KivoString line = rest;
        line.keepCount(0, first);
        insertLine(line);
        if (breakInTable) {
          ::typeParagraph();
        } else {
          pasteClipboard();
        }
        rest.deleteFirst(last + 1);
      }
      insertLine(rest);
      if (switchTracking) {
        setTrackRevisions(0);
      }
    }
  }
  const long valueEnd = getSelectionStart();
  const long replaced =
      std::min<long>(entry, exactPlaceholder != 0 ? placeholderLength : placeholderLength - 1);
  KivoStatus ignored;
  if (replaced > 0) {
    selectRange(ignored, static_cast<int>(entry - replaced), static_cast<int>(entry));
    deleteAtSelection(1, 1);
  }
  const long valueStart = entry - std::max<long>(replaced, 0);
  const long valueStop = valueEnd - std::max<long>(replaced, 0);
  if (fontFromLanguage_) {
    selectRange(ignored, static_cast<int>(valueStart), static_cast<int>(valueStop));
    setFontFromLanguage(true);
  }
  setSelectionRange(valueStop, valueStop);
  if (!linkName.isEmpty() && !value.isEmpty()) {
    setShowFieldCodes(0);
    const long tail = charactersAfter(valueStop);
    selectRange(ignored, static_cast<int>(valueStart), static_cast<int>(valueStop));
    addHyperlink(makeBookmarkName(linkName), KivoString());
    placeBeforeTail(tail);
  }
  status = okStatus();
}

bool KivoGenerationSteps::findLineBreak(const KivoString &text, int *first, int *last) {
  const int lineFeed = text.find('\n');
  const int carriageReturn = text.find('\r');
  if (lineFeed < 0 && carriageReturn < 0) {
    *first = -1;
    *last = -1;
    return false;
  }
  *first = lineFeed < 0         ? carriageReturn
           : carriageReturn < 0 ? lineFeed
                                : std::min(lineFeed, carriageReturn);
  // A pair counts as one break only when its two characters stand together: "a\rb\nc" holds
  // two breaks, and taking "\rb" as one would lose the "b".
  const int other = std::max(lineFeed, carriageReturn);
  *last = lineFeed >= 0 && carriageReturn >= 0 && other == *first + 1 ? other : *first;
  return true;
}

void KivoGenerationSteps::placePicture(KivoStatus &status, const KivoGraphic &graphic, int embed) {
  const long at = getSelectionStart();
  const long tail = charactersAfter(at);
  setSelectionHidden(0);
  // A file Word refuses (a pipe, a folder, no picture) leaves this one value out, not the run.
  try {
    insertPicture(graphic.getFileName(), 1, 0);
  } catch (const host::com::ComError &error) {
    status = KivoStatus(kGenerationResourcesMissing, KivoString(error.what()));
    return;
  }
  if (isShowingFieldCodes() != 0) {
    setShowFieldCodes(0);
  }
  KivoStatus ignored;
  selectRange(ignored, static_cast<int>(at), static_cast<int>(placeBeforeTail(tail)));
  if (embed != 0) {
    embedLinkedPicture();
    selectRange(ignored, static_cast<int>(at), static_cast<int>(placeBeforeTail(tail)));
  }
  applyPictureFormat(graphic);
  // Word moves down a paragraph here, which at the report's end lands after the picture; the
  // insertion point goes there directly, so text after it in its paragraph is not skipped.
  placeBeforeTail(tail);
  status = okStatus();
}

void KivoGenerationSteps::paste(KivoStatus &status) {
  pasteClipboard();
  status = okStatus();
}

void KivoGenerationSteps::typeParagraph() { ::typeParagraph(); }

void KivoGenerationSteps::placeCursor(KivoStatus &status, int position) {
  setCursor(status, position);
}

int KivoGenerationSteps::selectionStart() { return static_cast<int>(getSelectionStart()); }

void KivoGenerationSteps::deleteSpan(KivoStatus &status, int from, int to) {
  selectRange(status, from, to);
  deleteAtSelection(1, 1);
}

void KivoGenerationSteps::hideRange(KivoStatus &status, int from, int to) {
  const long insertionPoint = getSelectionStart();
  selectRange(status, from, to);
  hideSelectionText(status);
  setSelectionRange(insertionPoint, insertionPoint);
}

void KivoGenerationSteps::insertComment(KivoStatus &status, int type, int isEnd,
                                        const KivoString &text) {
  insertAnnotation(status, selectionStart(), type, isEnd, text);
}

KivoWordMarker KivoGenerationSteps::findMarkerOfType(KivoStatus &status, int type) {
  for (;;) {
    KivoWordMarker marker = nextAnnotationMark(status);
    if (!status.isOk()) {
      if (wordLastResult() != 0) {
        status = KivoStatus(kGenerationResourcesMissing, wordLastErrorText());
      }
      return marker;
    }
    if (marker.getType() == type && marker.getEndFlag() != 1) {
      return marker;
    }
  }
}
