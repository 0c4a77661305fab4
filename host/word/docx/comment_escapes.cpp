#include "host/word/docx/comment_escapes.h"

#include "host/win32/hex_digit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace host::word::docx {
namespace {

constexpr std::size_t kEscapeLength = 7; // _xHHHH_

// The character an escape at the start of the text stands for; -1 when it is none.
int escapedAt(std::u16string_view text) {
  if (text.size() < kEscapeLength || text[0] != u'_' || text[1] != u'x' || text[6] != u'_')
    return -1;
  int value = 0;
  for (std::size_t i = 2; i < 6; ++i) {
    const int digit = host::win32::hexDigitValue(text[i]);
    if (digit < 0)
      return -1;
    value = value * 16 + digit;
  }
  return value;
}

bool needsEscape(char16_t c) {
  return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

void appendEscape(std::u16string &out, char16_t c) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  out += u"_x";
  for (int shift = 12; shift >= 0; shift -= 4)
    out += digits[(c >> shift) & 0xF];
  out += u'_';
}

// True when `text` holds an underscore, with which every escape starts: every comment's text is
// asked, four characters at a time (a lane of the word is zero where a character is one).
bool holdsUnderscore(std::u16string_view text) {
  constexpr std::uint64_t kUnderscores = 0x005F005F005F005Full;
  constexpr std::uint64_t kOnes = 0x0001000100010001ull;
  constexpr std::uint64_t kHighs = 0x8000800080008000ull;
  std::size_t i = 0;
  for (; i + 4 <= text.size(); i += 4) {
    std::uint64_t four;
    std::memcpy(&four, text.data() + i, sizeof four);
    const std::uint64_t lanes = four ^ kUnderscores;
    if ((lanes - kOnes) & ~lanes & kHighs)
      return true;
  }
  for (; i < text.size(); ++i)
    if (text[i] == u'_')
      return true;
  return false;
}

} // namespace

std::u16string escapeCommentText(std::u16string_view text) {
  // Most text holds nothing to escape and is taken whole.
  if (std::none_of(text.begin(), text.end(),
                   [](char16_t c) { return needsEscape(c) || c == u'_'; }))
    return std::u16string(text);
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (needsEscape(c) || (c == u'_' && escapedAt(text.substr(i)) >= 0))
      appendEscape(out, c);
    else
      out += c;
  }
  return out;
}

void unescapeCommentText(std::u16string &text, std::vector<StyledRun> &runs) {
  // Most text holds no escape: it stays as it is, and its runs are cut to it as below.
  if (!holdsUnderscore(text)) {
    std::size_t at = 0;
    for (StyledRun &run : runs) {
      const std::size_t end = std::min(text.size(), at + static_cast<std::size_t>(run.length));
      run.length = static_cast<Position>(end - at);
      at = end;
    }
    return;
  }
  std::u16string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (StyledRun &run : runs) {
    const std::size_t end = std::min(text.size(), at + static_cast<std::size_t>(run.length));
    const std::size_t before = out.size();
    while (at < end) {
      const int value =
          text[at] == u'_' ? escapedAt(std::u16string_view(text).substr(at, end - at)) : -1;
      if (value >= 0) {
        out += static_cast<char16_t>(value);
        at += kEscapeLength;
      } else {
        out += text[at++];
      }
    }
    run.length = static_cast<Position>(out.size() - before);
  }
  out += std::u16string_view(text).substr(std::min(at, text.size()));
  text = std::move(out);
}

} // namespace host::word::docx
