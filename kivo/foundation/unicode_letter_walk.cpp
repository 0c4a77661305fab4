/*
 * Steps through a copy of a UTF-8 text one code point at a time and builds the changed text beside
 * it. measure() decodes the letter at the current position, a case change or replacement only
 * stores new bytes for it, and next() appends those bytes, or the letter as it was, before moving
 * on. The copy itself is never altered, so looks at neighbouring letters see them before any
 * change. The result is complete only once next() has passed the last letter.
 */
#include "kivo/foundation/unicode_letter_walk.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringoptions.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace {

constexpr char32_t kCapitalSigma = 0x03A3;
constexpr char32_t kRightSingleQuote = 0x2019;
constexpr char32_t kModifierApostrophe = 0x02BC;
// The UTF-8 bytes of U+03C2, the small sigma that ends a word.
constexpr const char *kFinalSigma = "\xCF\x82";
// The root locale: the same mappings whatever the host's language.
constexpr const char *kRootLocale = "";

// The character starting at `at`, with its length; `at` is on a character of well-formed text.
char32_t letterAt(std::string_view text, std::size_t at, std::size_t &length) {
  // U8_NEXT moves its index past the character, so a copy of `at` is advanced and the difference
  // is the length, 2 for "é".
  std::size_t end = at;
  UChar32 letter = 0;
  U8_NEXT(text.data(), end, text.size(), letter);
  length = end - at;
  return static_cast<char32_t>(letter);
}

// Collects the bytes ICU emits for one letter, which may be more than went in. When ICU reports an
// error the letter comes back unchanged.
template <class Map> std::string mapped(std::string_view letter, Map map) {
  std::string out;
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode error = U_ZERO_ERROR;
  map(icu::StringPiece(letter.data(), static_cast<int32_t>(letter.size())), sink, error);
  return U_SUCCESS(error) ? out : std::string(letter);
}

bool isCased(UChar32 letter) { return u_hasBinaryProperty(letter, UCHAR_CASED) != 0; }
bool isCaseIgnorable(UChar32 letter) {
  return u_hasBinaryProperty(letter, UCHAR_CASE_IGNORABLE) != 0;
}

} // namespace

// ASCII bytes are stepped over without decoding. U8_NEXT gives a negative value for an ill-formed
// sequence, which rejects the whole text at once; empty and pure ASCII texts also give false, as
// beyondAscii stays unset.
bool KivoUnicodeLetterWalk::suits(std::string_view text) {
  bool beyondAscii = false;
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    UChar32 letter = 0;
    U8_NEXT(text.data(), at, text.size(), letter);
    if (letter < 0)
      return false;
    beyondAscii = true;
  }
  return beyondAscii;
}

KivoUnicodeLetterWalk::KivoUnicodeLetterWalk(const KivoString &text) : text_(text.str()) {
  out_.reserve(text_.size());
  measure();
}

void KivoUnicodeLetterWalk::measure() {
  // At the end of the text letter_ and length_ keep their last values, so the letter tests mean
  // something only while done() is false.
  if (!done())
    letter_ = letterAt(text_, at_, length_);
}

void KivoUnicodeLetterWalk::next() {
  if (changed_)
    out_ += *changed_;
  else
    out_ += current();
  // Without the reset this letter's replacement would be written again in place of the next one.
  changed_.reset();
  at_ += length_;
  measure();
}

bool KivoUnicodeLetterWalk::inClass(KivoCharClass charClass) const {
  if (letter_ < 0x80)
    return cIsInClass(static_cast<unsigned>(letter_), charClass);
  return charClass == KivoCharClass::Alpha && u_isUAlphabetic(static_cast<UChar32>(letter_));
}

bool KivoUnicodeLetterWalk::isSpaceBeyondAscii() const {
  return letter_ >= 0x80 && u_isUWhiteSpace(static_cast<UChar32>(letter_));
}

bool KivoUnicodeLetterWalk::isPunctuationBeyondAscii() const {
  // Unicode punctuation does not include U+02BC, so the apostrophe test brings it in; the ASCII
  // apostrophe is already ruled out by the range check.
  return letter_ >= 0x80 && (u_ispunct(static_cast<UChar32>(letter_)) || isApostrophe());
}

bool KivoUnicodeLetterWalk::isApostrophe() const {
  return letter_ == '\'' || letter_ == kRightSingleQuote || letter_ == kModifierApostrophe;
}

void KivoUnicodeLetterWalk::toUpper() {
  if (letter_ < 0x80) {
    changed_ = std::string(1, static_cast<char>(cToUpper(static_cast<unsigned>(letter_))));
    return;
  }
  changed_ = mapped(current(), [](icu::StringPiece letter, icu::ByteSink &sink, UErrorCode &error) {
    icu::CaseMap::utf8ToUpper(kRootLocale, 0, letter, sink, nullptr, error);
  });
}

void KivoUnicodeLetterWalk::toLower() {
  if (letter_ < 0x80) {
    changed_ = std::string(1, static_cast<char>(cToLower(static_cast<unsigned>(letter_))));
    return;
  }
  // The one mapping that depends on the letters around: a capital sigma that ends a word.
  if (letter_ == kCapitalSigma && endsWordAsSigma()) {
    changed_ = kFinalSigma;
    return;
  }
  changed_ = mapped(current(), [](icu::StringPiece letter, icu::ByteSink &sink, UErrorCode &error) {
    icu::CaseMap::utf8ToLower(kRootLocale, 0, letter, sink, nullptr, error);
  });
}

void KivoUnicodeLetterWalk::toTitle() {
  if (letter_ < 0x80) {
    toUpper();
    return;
  }
  changed_ = mapped(current(), [](icu::StringPiece letter, icu::ByteSink &sink, UErrorCode &error) {
    // The single letter is the whole string to be title-cased, so no word iterator is needed and
    // nullptr is passed.
    icu::CaseMap::utf8ToTitle(kRootLocale,
                              U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT |
                                  U_TITLECASE_NO_LOWERCASE,
                              nullptr, letter, sink, nullptr, error);
  });
}

// A cased letter before it and none after it, stepping over case-ignorable characters both ways.
bool KivoUnicodeLetterWalk::endsWordAsSigma() const {
  bool casedBefore = false;
  for (int32_t before = static_cast<int32_t>(at_); before > 0;) {
    UChar32 letter = 0;
    U8_PREV(text_.data(), 0, before, letter);
    if (!isCaseIgnorable(letter)) {
      // The nearest character that is not case-ignorable decides. In "ΟΔΟΣ" that is a cased
      // omicron, so the sigma may be final; a sigma standing alone finds nothing and takes the
      // ordinary mapping.
      casedBefore = isCased(letter);
      break;
    }
  }
  if (!casedBefore)
    return false;
  for (std::size_t after = at_ + length_; after < text_.size();) {
    UChar32 letter = 0;
    U8_NEXT(text_.data(), after, text_.size(), letter);
    if (!isCaseIgnorable(letter))
      return !isCased(letter);
  }
  // Nothing but case-ignorable characters follows up to the end of the text, so the sigma is the
  // last letter of its word.
  return true;
}
