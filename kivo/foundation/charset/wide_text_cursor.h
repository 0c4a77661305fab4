// KivoWideTextCursor: walks its own copy of a wide text (two bytes per character in its
// offsets) and keeps a cursor over the 8-bit form of the same text in step with it.
#pragma once

#include "kivo/foundation/charset/multi_byte_text_cursor.h"

#include <memory>
#include <string>

class KivoWideTextCursor : public KivoTextCursor {
public:
  KivoWideTextCursor(const char *text, KivoLocale *locale);
  KivoWideTextCursor(const KivoWideChar *text, KivoLocale *locale);

  int next() override;
  int previous() override;
  const char *currentText() override;
  int reset() override;
  int length() override { return static_cast<int>(wideText.size()); }
  int charLength() override { return inner->charLength(); }
  int get(KivoMultiByteChar &out) override;
  // The wide text takes the new value even when the 8-bit cursor refuses it.
  int set(const KivoMultiByteChar &character) override;
  const char *text() override { return inner->text(); }

private:
  KivoWideChar current() const {
    return static_cast<std::size_t>(index_) < wideText.size() ? wideText[std::size_t(index_)] : 0;
  }

  std::u16string wideText;
  std::unique_ptr<KivoMultiByteTextCursor> inner;
};
