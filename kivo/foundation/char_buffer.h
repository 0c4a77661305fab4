// KivoCharBuffer: an owned zero-terminated text, possibly null, for interfaces that take or fill
// a character array (the Word C API, registry, profile, window and shell calls).
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <memory>
#include <string>

class KivoCharBuffer {
public:
  // An allocated empty text.
  KivoCharBuffer();
  // A copy of the text; a null pointer gives a null buffer.
  KivoCharBuffer(const char *text);
  KivoCharBuffer(const std::string &text);
  KivoCharBuffer(const KivoString &text);
  // length + 1 zero bytes, room for a text of that length.
  explicit KivoCharBuffer(int length);
  KivoCharBuffer(const KivoCharBuffer &other);
  KivoCharBuffer &operator=(const KivoCharBuffer &other);
  ~KivoCharBuffer();

  // Replaces the text by length + 1 zero bytes; false (and no change) for a length below 1.
  bool resize(int length);

  // Two null buffers are equal; a null buffer equals no other.
  bool operator==(const KivoCharBuffer &other) const;
  // The same, ignoring the case of ASCII letters.
  bool equalsNoCase(const KivoCharBuffer &other) const;

  // Never null: a null buffer reads as the empty text.
  const char *getText() const;
  // The writable text, for interfaces that fill it; null for a null buffer.
  char *data() { return text_.get(); }
  int length() const;
  void toString(KivoString &out) const;
  void clear();
  bool isNull() const { return text_ == nullptr; }
  bool isEmpty() const { return isNull() || text_[0] == '\0'; }

private:
  void assign(const char *text, std::size_t length);

  std::unique_ptr<char[]> text_;
};
