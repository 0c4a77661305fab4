// The text cursor: walks one text character by character in the locale's sense and reads or
// replaces the current character. Each iterator implementation owns one.
#pragma once

#include "kivo/foundation/charset/locale.h"
#include "kivo/foundation/charset/multi_byte_char.h"

class KivoTextCursor {
public:
  virtual ~KivoTextCursor() = default;
  KivoTextCursor(const KivoTextCursor &) = delete;
  KivoTextCursor &operator=(const KivoTextCursor &) = delete;

  // 1 when the cursor moved one character, 0 when it stayed.
  virtual int next() = 0;
  virtual int previous() = 0;
  // The current character inside the 8-bit text, or null.
  virtual const char *currentText() { return nullptr; }
  // Back to the first character; always 0.
  virtual int reset() = 0;
  // The text's length, -1 without a text.
  virtual int length() = 0;
  // Bytes of the current character, -1 at the end position.
  virtual int charLength() = 0;
  // 1 when out now holds the current character.
  virtual int get(KivoMultiByteChar &out) = 0;
  // 1 when the current character was replaced; a character of another byte count is refused.
  virtual int set(const KivoMultiByteChar &character) = 0;
  // The 8-bit text, or null.
  virtual const char *text() { return nullptr; }

  int offset() const { return offset_; }
  int index() const { return index_; }

protected:
  explicit KivoTextCursor(KivoLocale *locale) : locale_(locale) {}

  int offset_ = 0;
  int index_ = 0;
  KivoLocale *locale_;
};
