/*
 * Drives Word's selection to pick out or replace an inline picture, with a guard that hides field
 * codes meanwhile. Both functions leave the selection moved, so a caller that needs the old one
 * must save it first.
 */
#include "kivo/word/elements/picture_selection.h"

#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/pictures_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/services/selection_helpers.h"

namespace {

constexpr long kCharacterUnit = 1;

} // namespace

KivoFieldResultsShown::KivoFieldResultsShown() : codesShown_(isShowingFieldCodes()) {
  if (codesShown_ != 0) {
    setShowFieldCodes(0);
  }
}

KivoFieldResultsShown::~KivoFieldResultsShown() {
  // Restores only what this instance switched off, so a nested guard, which finds codes already
  // hidden, leaves them to the outer one.
  if (codesShown_ != 0) {
    setShowFieldCodes(1);
  }
}

void selectPictureAt(KivoStatus &status, int position) {
  setCursor(status, position);
  moveRightChars(1, 1);
}

void replaceRangeByPicture(KivoStatus &status, const KivoWordRange &range, const KivoString &file,
                           int saveWithDocument) {
  selectRange(status, range.getStart(), range.getEnd());
  if (range.getStart() != range.getEnd()) {
    deleteAtSelection(kCharacterUnit, 1);
  }
  insertPicture(file, 1, saveWithDocument);
}
