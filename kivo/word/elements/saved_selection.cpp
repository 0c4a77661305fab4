/*
 * Holds the range in one function-local static: a second save replaces the first, so save and
 * restore pairs cannot nest.
 */
#include "kivo/word/elements/saved_selection.h"

#include "kivo/word/services/kivo_word_range.h"

namespace {

KivoWordRange &savedSelection() {
  static KivoWordRange saved;
  return saved;
}

} // namespace

void saveSelection(KivoStatus &status) { savedSelection() = KivoWordRange(status); }

void restoreSelection(KivoStatus &status) { savedSelection().apply(status); }
