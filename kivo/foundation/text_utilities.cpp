/*
 * Searches, cuts, recases, cleans, sorts and hashes texts. A utility that must know where
 * characters begin is written once as a generic lambda, and walkText or walkLetters hands it a
 * walk over double-byte characters, single bytes or Unicode letters. The walk carries the text
 * being changed, so the recasing utilities edit through it and take walk.text() at the end. Other
 * functions work on the bytes directly.
 */
#include "kivo/foundation/text_utilities.h"

#include "kivo/foundation/charset/locale.h"
#include "kivo/foundation/qx/qx_functions.h"
#include "kivo/foundation/qx/qx_quick_sort.h"
#include "kivo/foundation/text_walks.h"
#include "kivo/foundation/unicode_letter_walk.h"

#include <cctype>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

// Runs the utility over the walk that the process code set calls for.
template <class Utility> auto walkText(const KivoString &text, Utility utility) {
  // Code set 2 is the double-byte one. The utility is compiled once for each walk and must give
  // the same type for both, because the return type is deduced.
  if (currentCodeSet() == 2) {
    KivoCharWalk walk(text);
    return utility(walk);
  }
  KivoByteWalk walk(text);
  return utility(walk);
}

// As walkText, but over all of Unicode for a UTF-8 text that holds more than ASCII.
template <class Utility> auto walkLetters(const KivoString &text, Utility utility) {
  if (currentCodeSet() != 2 && KivoUnicodeLetterWalk::suits(text.str())) {
    KivoUnicodeLetterWalk walk(text);
    return utility(walk);
  }
  return walkText(text, utility);
}

template <class Walk> KivoString upperCasedLetters(Walk &walk) {
  for (; !walk.done(); walk.next())
    walk.toUpper();
  return KivoString(walk.text());
}

template <class Walk> KivoString lowerCasedLetters(Walk &walk) {
  for (; !walk.done(); walk.next())
    walk.toLower();
  return KivoString(walk.text());
}

// Splits around the byte at position, which is dropped.
bool cutAt(KivoString &text, KivoString &head, int position) {
  if (position < 0) {
    head = text;
    text.clear();
    return false;
  }
  // The head is copied before the text is shortened. With "a=b" and position 1 the head becomes
  // "a" and the text "b"; if both names refer to one object, only the part after the cut remains.
  if (&head != &text)
    head = std::string_view(text).substr(0, static_cast<std::size_t>(position));
  text.deleteFirst(position + 1);
  return true;
}

int findLastChar(const KivoString &text, char character) {
  // A single-byte walk compares byte by byte: the search needs no copy of the text.
  if (currentCodeSet() != 2) {
    const std::size_t at = text.str().rfind(character);
    return at == std::string::npos ? -1 : static_cast<int>(at);
  }
  // A byte equal to the character may be the second half of a double-byte one, so the search goes
  // forward from the start, character by character, and keeps the last match.
  return walkText(text, [character](auto &walk) {
    int found = -1;
    for (; !walk.done(); walk.next())
      if (walk.is(character))
        found = walk.offset();
    return found;
  });
}

// Byte order with bytes taken as unsigned, a prefix first.
int isLessThan(const KivoString &a, const KivoString &b) { return a.str() < b.str() ? 1 : 0; }

} // namespace

int findChar(const KivoString &text, char character) {
  if (currentCodeSet() != 2) {
    const std::size_t at = text.str().find(character);
    return at == std::string::npos ? -1 : static_cast<int>(at);
  }
  return walkText(text, [character](auto &walk) {
    for (; !walk.done(); walk.next())
      if (walk.is(character))
        return walk.offset();
    return -1;
  });
}

// Counts two bytes as one column when the code set is double-byte.
int findCharColumn(const KivoString &text, char character) {
  // The offset is in bytes: 4 gives column 2 and 5 gives column 3. An offset of 0 and the -1 for
  // not found pass unchanged.
  const int found = findChar(text, character);
  return currentCodeSet() == 2 && found > 0 ? (found + 1) / 2 : found;
}

bool cutAtFirst(KivoString &text, KivoString &head, char character) {
  return cutAt(text, head, findChar(text, character));
}

bool cutAtLast(KivoString &text, KivoString &head, char character) {
  return cutAt(text, head, findLastChar(text, character));
}

KivoString collapseWhiteSpace(const KivoString &text) {
  return walkText(text, [](auto &walk) {
    std::string out;
    // Starting as if inside white space drops leading blanks, since no separator becomes pending.
    // Trailing blanks vanish too, because a pending separator is written only when another
    // character follows.
    bool insideWhiteSpace = true;
    bool separatorPending = false;
    bool lineFeedRun = false;
    bool previousWasLineFeed = false;
    for (; !walk.done(); walk.next()) {
      const bool lineFeed = walk.is('\n');
      if (walk.inClass(KivoCharClass::Space)) {
        if (!insideWhiteSpace) {
          separatorPending = true;
          insideWhiteSpace = true;
        } else if (lineFeed && previousWasLineFeed) {
          // Only line feeds that follow each other directly count: "a\n\nb" becomes "a\nb", while
          // "a\n \nb" becomes "a b".
          lineFeedRun = true;
        }
      } else {
        if (separatorPending)
          out += lineFeedRun ? '\n' : ' ';
        out += walk.current();
        insideWhiteSpace = false;
        separatorPending = false;
        // Cleared even when nothing was pending, so that line feeds before the first word do not
        // turn a later single blank into a line feed.
        lineFeedRun = false;
      }
      previousWasLineFeed = lineFeed;
    }
    return KivoString(out);
  });
}

// Neither byte can be part of a double-byte character, so one byte-wise way serves both.
KivoString crLfToCr(const KivoString &text) {
  std::string out;
  char previous = '\0';
  for (const char c : text.str()) {
    if (!(c == '\n' && previous == '\r'))
      out += c;
    // Set for a dropped line feed too, so a carriage return swallows just one: "\r\n\n" gives
    // "\r\n".
    previous = c;
  }
  return out;
}

namespace {

// Only capitalising ends words at white space and punctuation beyond ASCII: the space class the
// other utilities share stays as it is, so that compacting keeps the non-breaking spaces people
// type on purpose.
template <class Walk> bool endsWordAsSpace(Walk &walk) {
  if constexpr (std::is_same_v<Walk, KivoUnicodeLetterWalk>)
    return walk.inClass(KivoCharClass::Space) || walk.isSpaceBeyondAscii();
  else
    return walk.inClass(KivoCharClass::Space);
}

template <class Walk> bool endsWordAsPunctuation(Walk &walk) {
  if constexpr (std::is_same_v<Walk, KivoUnicodeLetterWalk>)
    return walk.inClass(KivoCharClass::Punct) || walk.isPunctuationBeyondAscii();
  else
    return walk.inClass(KivoCharClass::Punct);
}

template <class Walk> bool isApostrophe(Walk &walk) {
  if constexpr (std::is_same_v<Walk, KivoUnicodeLetterWalk>)
    return walk.isApostrophe();
  else
    return walk.is('\'');
}

} // namespace

// In a UTF-8 text, Unicode white space and punctuation end a word ("jean\u00a0paul" gives
// "Jean\u00a0Paul"), and U+2019 and U+02BC are apostrophes ("don\u2019t" gives "Don\u2019t").
KivoString toTitleCase(const KivoString &text) {
  return walkLetters(text, [](auto &walk) {
    bool afterSpace = true;
    bool afterPunctuation = false;
    bool insideWord = false;
    // The start of the text counts as white space before an opening apostrophe.
    bool previousOpensQuote = true;
    for (; !walk.done(); walk.next()) {
      bool opensQuote = false;
      if (endsWordAsSpace(walk)) {
        insideWord = false;
        afterPunctuation = false;
        afterSpace = true;
        opensQuote = true;
      } else if (isApostrophe(walk)) {
        // An apostrophe opens a word only as a quote, not inside one as in "don't".
        afterPunctuation = previousOpensQuote;
        // After an inner apostrophe no word is open and no capital is due, so the letters that
        // follow keep the case they have: "O'NEIL" stays "O'NEIL".
        insideWord = false;
        afterSpace = false;
      } else if (walk.inClass(KivoCharClass::Alpha)) {
        if (afterSpace || afterPunctuation) {
          walk.toTitle();
          insideWord = true;
          afterSpace = false;
          afterPunctuation = false;
        } else if (insideWord) {
          walk.toLower();
        }
      } else if (walk.inClass(KivoCharClass::Digit)) {
        afterSpace = false;
        afterPunctuation = false;
      } else if (endsWordAsPunctuation(walk)) {
        // Punctuation asks for a capital next: "jean-paul" gives "Jean-Paul". The apostrophe must
        // be tested before this branch, or "don't" would become "Don'T".
        afterPunctuation = true;
        insideWord = false;
        afterSpace = false;
        // Only after these, white space or the start of the text does an apostrophe count as an
        // opening quote: in "('tis" the "t" becomes a capital.
        opensQuote = walk.is('(') || walk.is('[') || walk.is('{') || walk.is(',') || walk.is('<');
      }
      previousOpensQuote = opensQuote;
    }
    return KivoString(walk.text());
  });
}

KivoString toUpper(const KivoString &text) {
  return walkText(text, [](auto &walk) { return upperCasedLetters(walk); });
}

KivoString toUpperLetters(const KivoString &text) {
  return walkLetters(text, [](auto &walk) { return upperCasedLetters(walk); });
}

bool equalsIgnoringCase(const KivoString &first, const KivoString &second) {
  if (currentCodeSet() == 2)
    return toUpper(first) == toUpper(second);
  // One byte maps to one byte here, so texts of different length cannot match, and the comparison
  // needs no upper-case copies as the double-byte way does.
  const std::string &one = first.str();
  const std::string &other = second.str();
  if (one.size() != other.size())
    return false;
  for (std::size_t at = 0; at < one.size(); ++at)
    if (cToUpper(static_cast<unsigned char>(one[at])) !=
        cToUpper(static_cast<unsigned char>(other[at])))
      return false;
  return true;
}

KivoString toLower(const KivoString &text) {
  return walkText(text, [](auto &walk) { return lowerCasedLetters(walk); });
}

KivoString toLowerLetters(const KivoString &text) {
  return walkLetters(text, [](auto &walk) { return lowerCasedLetters(walk); });
}

KivoString punctuationToBlanks(const KivoString &text) {
  if (currentCodeSet() == 2) {
    KivoCharWalk walk(text);
    for (; !walk.done(); walk.next())
      if (walk.inClass(KivoCharClass::Punct))
        walk.replace(' ');
    return walk.text();
  }
  // Just these ten characters go; a hyphen or an apostrophe stays. The bytes of a UTF-8 character
  // beyond ASCII are 0x80 or more and never match.
  std::string out = text.str();
  for (char &c : out)
    if (std::string_view("!$(),.:;?_").find(c) != std::string_view::npos)
      c = ' ';
  return out;
}

KivoString stripLeading(const KivoString &text, char character) {
  return QX_StripLeading(text.c_str(), character, 1);
}

KivoString stripTrailing(const KivoString &text, char character) {
  return QX_StripTrailing(text.c_str(), character, 1);
}

KivoString quotedWhereBlankAtEnds(const KivoString &text) {
  const std::string &chars = text.str();
  if (chars.empty() || (!std::isspace(static_cast<unsigned char>(chars.front())) &&
                        !std::isspace(static_cast<unsigned char>(chars.back()))))
    return text;
  KivoString quoted("\"");
  quoted += text;
  quoted += '"';
  return quoted;
}

QX_TUnboundedSequence<KivoString> tokenize(const KivoString &text, char separator) {
  QX_TUnboundedSequence<KivoString> pieces;
  std::string piece;
  for (const char c : text.str()) {
    if (c == separator) {
      pieces.Append(KivoString(piece));
      piece.clear();
    } else {
      piece += c;
    }
  }
  // A separator at the end opens no further piece, unlike one at the start or in the middle:
  // "a,,b," gives "a", an empty piece and "b".
  if (!piece.empty())
    pieces.Append(KivoString(piece));
  return pieces;
}

KivoString sortTokens(const KivoString &text, bool dropRepeats, char separator) {
  QX_TUnboundedSequence<KivoString> pieces = tokenize(text, separator);
  QX_TQuickSort<KivoString>(isLessThan).Sort(pieces);
  std::string out;
  for (std::uint32_t i = 0; i < pieces.Length(); ++i) {
    // Sorting has put equal pieces side by side, so comparing with the one before finds each
    // repeat: "b,a,b" gives "a,b". Piece 0 is never skipped, so a later piece can count on
    // something standing before its separator.
    if (dropRepeats && i > 0 && pieces[i] == pieces[i - 1])
      continue;
    if (i > 0)
      out += separator;
    out += pieces[i].str();
  }
  return out;
}

std::uint32_t hashString(const KivoString &text) {
  std::uint32_t h = 0;
  for (const char c : text.str()) {
    // The top four bits are 0 after each round, so the shift loses nothing. Bits that reach them
    // are folded into bits 4 to 7 and then cleared, which keeps the result below 2^28; "ab" gives
    // 0x610 + 0x62 = 0x672.
    h = (h << 4) + static_cast<unsigned char>(c);
    const std::uint32_t g = h & 0xF0000000u;
    if (g != 0)
      h ^= g >> 24;
    h &= ~g;
  }
  return h;
}
