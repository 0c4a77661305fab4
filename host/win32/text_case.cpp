/*
 * Folds the letters A to Z byte by byte, whatever the locale; the comparisons and the lowering
 * share one helper, and bytes above 0x7F must match exactly.
 */
#include "host/win32/text_case.h"

namespace host::win32 {

namespace {
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i]))
      return false;
  return true;
}

// The length test comes first, so a shorter text fails; an empty prefix matches any text.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string toLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char &c : lower)
    c = lowerAscii(c);
  return lower;
}

} // namespace host::win32
