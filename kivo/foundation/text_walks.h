// The two ways the text utilities walk a text: byte by byte when the code set is single-byte,
// and character by character through a character iterator when it is double-byte. Both offer
// the same small interface, so each utility is written once over either walk.
#pragma once

#include "kivo/foundation/charset/c_runtime.h"
#include "kivo/foundation/charset/char_iterator.h"
#include "kivo/foundation/kivo_string.h"

#include <string>
#include <string_view>

// Walks a copy of the text byte by byte; changes go to the copy.
class KivoByteWalk {
public:
  explicit KivoByteWalk(const KivoString &text) : text_(text.str()) {}

  bool done() const { return at_ >= text_.size(); }
  void next() { ++at_; }
  bool inClass(KivoCharClass charClass) const { return cIsInClass(byte(), charClass); }
  bool is(char c) const { return text_[at_] == c; }
  std::string_view current() const { return std::string_view(text_).substr(at_, 1); }
  void toUpper() { text_[at_] = static_cast<char>(cToUpper(byte())); }
  void toLower() { text_[at_] = static_cast<char>(cToLower(byte())); }
  void toTitle() { toUpper(); }
  void replace(char c) { text_[at_] = c; }
  int offset() const { return static_cast<int>(at_); }
  const std::string &text() const { return text_; }

private:
  unsigned byte() const { return static_cast<unsigned char>(text_[at_]); }

  std::string text_;
  std::size_t at_ = 0;
};

// Walks a copy of the text character by character; a two-byte character is in no class, and
// case changes and replacements go through the iterator into the copy.
class KivoCharWalk {
public:
  explicit KivoCharWalk(const KivoString &text) : text_(text), iterator_(newCharIterator()) {
    iterator_.setText(text_);
    remaining_ = iterator_.charCount();
  }
  KivoCharWalk(const KivoCharWalk &) = delete;
  KivoCharWalk &operator=(const KivoCharWalk &) = delete;

  bool done() const { return remaining_ <= 0; }
  void next() {
    iterator_.next();
    --remaining_;
  }
  bool inClass(KivoCharClass charClass) { return iterator_.isInWideClass(charClass) != 0; }
  // Only first bytes are compared, so a trail byte never matches.
  bool is(char c) { return iterator_.isChar(c) != 0; }
  std::string_view current() {
    return std::string_view(text_.str())
        .substr(static_cast<std::size_t>(iterator_.byteOffset()),
                static_cast<std::size_t>(iterator_.charLength()));
  }
  void toUpper() { iterator_.toWUpper(); }
  void toLower() { iterator_.toWLower(); }
  void toTitle() { toUpper(); }
  void replace(char c) { iterator_.setChar(static_cast<int>(static_cast<unsigned char>(c))); }
  int offset() { return iterator_.byteOffset(); }
  const std::string &text() const { return text_.str(); }

private:
  KivoString text_;
  KivoCharIterator iterator_;
  int remaining_ = 0;
};
