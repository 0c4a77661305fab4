// KivoWordRange: a span of the active document's main text captured from Word's selection and
// applied back to it; the document layer keeps selections in it around its edits.
#pragma once

#include "kivo/foundation/kivo_status.h"

#include <utility>

class KivoWordRange {
public:
  KivoWordRange() = default;
  KivoWordRange(KivoStatus &status, int start, int end);
  // Captures Word's selection and selects the same range again.
  explicit KivoWordRange(KivoStatus &status);

  bool operator==(const KivoWordRange &other) const = default;

  [[nodiscard]] int getStart() const { return start_; }
  [[nodiscard]] int getEnd() const { return end_; }
  [[nodiscard]] std::pair<int, int> getBounds() const { return {start_, end_}; }

  // Moves both ends n characters inwards, only while the range stays longer than 2n.
  void shrink(KivoStatus &status, int n);
  // Selects the range in Word.
  void apply(KivoStatus &status) const;

private:
  // The kind of every captured range: a span of characters.
  int kind_ = 3;
  int start_ = 0;
  int end_ = 0;
};
