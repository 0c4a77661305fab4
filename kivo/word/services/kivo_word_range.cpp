/*
 * Carries a pair of character positions between Word's selection and its callers, keeping the
 * bounds as given, with no check of their order.
 */
#include "kivo/word/services/kivo_word_range.h"

#include "kivo/word/automation/selection_facade.h"

KivoWordRange::KivoWordRange(KivoStatus &, int start, int end) : start_(start), end_(end) {}

KivoWordRange::KivoWordRange(KivoStatus &status)
    : start_(static_cast<int>(getSelectionStart())), end_(static_cast<int>(getSelectionEnd())) {
  apply(status);
}

void KivoWordRange::shrink(KivoStatus &, int n) {
  // From 10 to 20, n = 4 gives 14 to 16, but n = 5 changes nothing.
  if (n >= 1 && 2LL * n < static_cast<long long>(end_) - start_) {
    start_ += n;
    end_ -= n;
  }
}

void KivoWordRange::apply(KivoStatus &) const { setSelectionRange(start_, end_); }
