// The text of a stored form as its decoders read it: fields taken off the front. A view with a
// read position, so that taking a field costs the field's length and not the rest's, and a
// decoder stays linear however long the text is.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <cstddef>
#include <string_view>

class StoredFormText {
public:
  // The text must outlive the reader and stay unchanged while it reads.
  explicit StoredFormText(std::string_view text) : text_(text) {}

  bool isEmpty() const { return at_ >= text_.size(); }
  int length() const { return static_cast<int>(text_.size() - at_); }
  // The byte at a position counted from the read position; past the end throws, as
  // KivoString::charAt does.
  char charAt(int index) const;
  bool startsWith(std::string_view prefix) const { return rest().starts_with(prefix); }
  std::string_view rest() const { return text_.substr(at_); }
  // Bytes taken so far.
  std::size_t consumed() const { return at_; }
  // Drops at most `count` bytes from the front.
  void deleteFirst(int count);

private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// As cutAtFirst on a KivoString: the field before the first `character` (never the second byte
// of a double-byte character) goes to `head` and is taken with the character; without one,
// `head` takes the whole rest and the answer is false.
bool cutAtFirst(StoredFormText &text, KivoString &head, char character);

// Runs a decoder that reads a StoredFormText over a KivoString, and removes what it read.
template <class Decode> void readFront(KivoString &text, Decode decode) {
  StoredFormText reader(text.str());
  decode(reader);
  text.deleteFirst(static_cast<int>(reader.consumed()));
}
