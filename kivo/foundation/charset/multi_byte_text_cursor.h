// KivoMultiByteTextCursor: walks its own copy of an 8-bit text. Stepping back walks forward from
// the start, because multibyte text cannot be read backwards.
#pragma once

#include "kivo/foundation/charset/text_cursor.h"

#include <string>

class KivoMultiByteTextCursor : public KivoTextCursor {
public:
  KivoMultiByteTextCursor(const char *text, KivoLocale *locale);
  // The byte form of the wide text; the empty text when it has none.
  KivoMultiByteTextCursor(const KivoWideChar *text, KivoLocale *locale);

  int next() override;
  int previous() override;
  const char *currentText() override;
  int reset() override;
  int length() override { return static_cast<int>(buffer.size()); }
  int charLength() override;
  int get(KivoMultiByteChar &out) override;
  int set(const KivoMultiByteChar &character) override;
  const char *text() override { return buffer.c_str(); }

private:
  bool atEnd() const { return static_cast<std::size_t>(offset_) >= buffer.size(); }

  std::string buffer;
};
