#include "kivo/foundation/text_utilities.h"

#include "kivo/foundation/qx/qx_functions.h"
#include "kivo/foundation/qx/qx_quick_sort.h"

#include <string>
#include <string_view>

namespace {

// The "C" locale's classes, whatever the host's locale is.
bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isCDigit(char c) { return c >= '0' && c <= '9'; }
bool isCAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isCPunct(char c) { return c > ' ' && c < 0x7F && !isCAlpha(c) && !isCDigit(c); }
char toCUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char toCLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Splits around the byte at position, which is dropped.
bool cutAt(KivoString &text, KivoString &head, int position) {
  if (position < 0) {
    head = text;
    text.clear();
    return false;
  }
  const std::string &whole = text.str();
  head = whole.substr(0, static_cast<std::size_t>(position));
  text = whole.substr(static_cast<std::size_t>(position) + 1);
  return true;
}

int findLastChar(const KivoString &text, char character) {
  const std::size_t found = text.str().rfind(character);
  return found == std::string::npos ? -1 : static_cast<int>(found);
}

// Byte order with bytes taken as unsigned, a prefix first.
int isLessThan(const KivoString &a, const KivoString &b) { return a.str() < b.str() ? 1 : 0; }

} // namespace

int findChar(const KivoString &text, char character) {
  const std::size_t found = text.str().find(character);
  return found == std::string::npos ? -1 : static_cast<int>(found);
}

int findCharColumn(const KivoString &text, char character) { return findChar(text, character); }

bool cutAtFirst(KivoString &text, KivoString &head, char character) {
  return cutAt(text, head, findChar(text, character));
}

bool cutAtLast(KivoString &text, KivoString &head, char character) {
  return cutAt(text, head, findLastChar(text, character));
}

KivoString collapseWhiteSpace(const KivoString &text) {
  std::string out;
  bool insideWhiteSpace = true;
  bool separatorPending = false;
  bool lineFeedRun = false;
  char previous = '\0';
  for (const char c : text.str()) {
    if (isCSpace(c)) {
      if (!insideWhiteSpace) {
        separatorPending = true;
        insideWhiteSpace = true;
      } else if (c == '\n' && previous == '\n') {
        lineFeedRun = true;
      }
    } else {
      if (separatorPending)
        out += lineFeedRun ? '\n' : ' ';
      out += c;
      insideWhiteSpace = false;
      separatorPending = false;
      lineFeedRun = false;
    }
    previous = c;
  }
  return out;
}

KivoString crLfToCr(const KivoString &text) {
  std::string out;
  char previous = '\0';
  for (const char c : text.str()) {
    if (!(c == '\n' && previous == '\r'))
      out += c;
    previous = c;
  }
  return out;
}

KivoString toTitleCase(const KivoString &text) {
  std::string out = text.str();
  bool afterSpace = true;
  bool afterPunctuation = false;
  bool insideWord = false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    if (isCSpace(c)) {
      insideWord = false;
      afterPunctuation = false;
      afterSpace = true;
    } else if (isCAlpha(c)) {
      if (afterSpace || afterPunctuation) {
        out[i] = toCUpper(c);
        insideWord = true;
        afterSpace = false;
        afterPunctuation = false;
      } else if (insideWord) {
        out[i] = toCLower(c);
      }
    } else if (isCDigit(c)) {
      afterSpace = false;
      afterPunctuation = false;
    } else if (isCPunct(c)) {
      // An apostrophe opens a word only as a quote, not inside one as in "don't".
      const char before = i == 0 ? ' ' : out[i - 1];
      afterPunctuation = c != '\'' || isCSpace(before) || before == '(' || before == '[' ||
                         before == '{' || before == '<';
      insideWord = false;
      afterSpace = false;
    }
  }
  return out;
}

KivoString toUpper(const KivoString &text) {
  std::string out = text.str();
  for (char &c : out)
    c = toCUpper(c);
  return out;
}

KivoString toLower(const KivoString &text) {
  std::string out = text.str();
  for (char &c : out)
    c = toCLower(c);
  return out;
}

KivoString punctuationToBlanks(const KivoString &text) {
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
  if (!piece.empty())
    pieces.Append(KivoString(piece));
  return pieces;
}

KivoString sortTokens(const KivoString &text, bool dropRepeats, char separator) {
  QX_TUnboundedSequence<KivoString> pieces = tokenize(text, separator);
  QX_TQuickSort<KivoString>(isLessThan).Sort(pieces);
  std::string out;
  for (std::uint32_t i = 0; i < pieces.Length(); ++i) {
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
    h = (h << 4) + static_cast<unsigned char>(c);
    const std::uint32_t g = h & 0xF0000000u;
    if (g != 0)
      h ^= g >> 24;
    h &= ~g;
  }
  return h;
}
