// The walk of the text utilities over a UTF-8 text that holds more than ASCII: letter by letter
// over all of Unicode, with the full case mappings of the Unicode character database, so that a
// change may alter a letter's length ("ß" upper-cased is "SS"). Only the letter test is wider
// than the byte walk's: other characters beyond ASCII are in no class, and ASCII characters
// keep the classes and case changes of the byte walk.
#pragma once

#include "kivo/foundation/charset/c_runtime.h"
#include "kivo/foundation/kivo_string.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class KivoUnicodeLetterWalk {
public:
  // True for well-formed UTF-8 that holds a character beyond ASCII: the texts this walk is for.
  static bool suits(std::string_view text);

  explicit KivoUnicodeLetterWalk(const KivoString &text);

  bool done() const { return at_ >= text_.size(); }
  void next();
  bool inClass(KivoCharClass charClass) const;
  bool is(char c) const { return length_ == 1 && text_[at_] == c; }
  std::string_view current() const { return std::string_view(text_).substr(at_, length_); }
  // Beyond ASCII, for the capitalising step alone: Unicode white space; Unicode punctuation; an
  // apostrophe, "'" or one of the typographic U+2019 and U+02BC (a letter to Unicode).
  bool isSpaceBeyondAscii() const;
  bool isPunctuationBeyondAscii() const;
  bool isApostrophe() const;
  void toUpper();
  void toLower();
  // The letter as the first of a word: its title case ("ǆ" gives "ǅ", "ß" gives "Ss").
  void toTitle();
  void replace(char c) { changed_ = std::string(1, c); }
  int offset() const { return static_cast<int>(at_); }
  // The changed text, once the walk is done.
  const std::string &text() const { return out_; }

private:
  void measure();
  bool endsWordAsSigma() const;

  std::string text_;
  std::string out_;
  std::size_t at_ = 0;
  std::size_t length_ = 0;
  char32_t letter_ = 0;
  std::optional<std::string> changed_;
};
