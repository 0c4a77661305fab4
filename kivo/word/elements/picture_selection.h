// Selecting and replacing the inline picture of a graphic element through Word's selection;
// the picture operations of KivoWordGraphicObject share them.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/word/services/kivo_word_range.h"

// Word's field-code display switched off for a picture operation and back on afterwards when
// it was on: a linked picture is a field, which shows as the picture only with codes hidden.
class KivoFieldResultsShown {
public:
  KivoFieldResultsShown();
  ~KivoFieldResultsShown();
  KivoFieldResultsShown(const KivoFieldResultsShown &) = delete;
  KivoFieldResultsShown &operator=(const KivoFieldResultsShown &) = delete;

private:
  int codesShown_;
};

// Selects the picture that stands at the position: one character, or a linked picture's field.
void selectPictureAt(KivoStatus &status, int position);

// Replaces the range, and only the range, by the file as a linked picture: an empty range
// deletes nothing, where a deletion at a bare insertion point would take the next character
// (an END marker) with it.
void replaceRangeByPicture(KivoStatus &status, const KivoWordRange &range, const KivoString &file,
                           int saveWithDocument);
