// KivoMultiByteChar: one character of the process locale, one or two bytes kept with a zero
// after them. The cursors and iterators read and write characters through it.
#pragma once

#include "kivo/foundation/charset/c_runtime.h"

class KivoMultiByteChar {
public:
  // The empty character.
  KivoMultiByteChar();
  // The character that starts at text (as long as the process locale says); empty for a zero
  // byte or without a process locale.
  explicit KivoMultiByteChar(const char *text);
  // The byte form of the wide value; empty without a process locale or when it has none.
  explicit KivoMultiByteChar(KivoWideChar value);
  KivoMultiByteChar(const KivoMultiByteChar &other);
  KivoMultiByteChar &operator=(const KivoMultiByteChar &other);
  ~KivoMultiByteChar();

  // Replaces the content as the constructor from a text does.
  const char *assign(const char *text);
  const char *bytes() const { return text; }
  bool isEmpty() const { return text == nullptr || text[0] == '\0'; }
  // The locale's wide value of the character; 0 without a process locale.
  KivoWideChar wideValue() const;

private:
  char storage[4] = {};
  char *text = storage;
};
