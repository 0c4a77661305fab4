// KivoCharCursor: walks a caller's KivoString through a table of character offsets made once,
// so that every step and read is an array access. The string must outlive the cursor and keep
// its length.
#pragma once

#include "kivo/foundation/charset/text_cursor.h"
#include "kivo/foundation/kivo_string.h"

#include <vector>

class KivoCharCursor : public KivoTextCursor {
public:
  KivoCharCursor(KivoString &text, KivoLocale *locale);

  int next() override;
  int previous() override;
  int reset() override;
  int length() override { return byteLength; }
  int charLength() override;
  int get(KivoMultiByteChar &out) override;
  int set(const KivoMultiByteChar &character) override;

  int charCount() const { return charCount_; }
  // The byte offset of the first character from fromIndex on whose first byte is the low 8 bits
  // of byte, or -1; a trail byte never matches.
  int find(int byte, int fromIndex) const;

private:
  bool atEnd() const { return index_ >= charCount_; }

  KivoString *source;
  int byteLength;
  int charCount_ = 0;
  std::vector<int> offsets;
};
