/*
 * Splits and joins texts at a separator matched as plain bytes, cuts out a sub-text, and reduces
 * free text to a bookmark name.
 */
#include "kivo/foundation/string_arrays.h"

#include <algorithm>

namespace {

// Word keeps at most this many characters of a bookmark name.
constexpr std::size_t bookmarkNameLimit = 39;

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

void splitString(const KivoString &text, std::vector<KivoString> &array,
                 const KivoString &separator) {
  std::string_view rest = text;
  std::string_view cut = separator;
  // An empty separator would be found at every position without ever consuming the text.
  if (!cut.empty()) {
    // Splitting "a,,b" at "," gives "a" and an empty piece here, and the rest "b" after the loop.
    // The views look into text, so text must not be an element of array, which may move its
    // elements as it grows.
    for (std::size_t at = rest.find(cut); at != std::string_view::npos; at = rest.find(cut)) {
      array.emplace_back(rest.substr(0, at));
      rest.remove_prefix(at + cut.size());
    }
  }
  array.emplace_back(rest);
}

void joinStrings(const std::vector<KivoString> &array, KivoString &out,
                 const KivoString &separator) {
  for (std::size_t i = 0; i < array.size(); ++i) {
    if (i > 0)
      out += std::string_view(separator);
    out += std::string_view(array[i]);
  }
}

KivoString removeSubstring(const KivoString &text, const KivoString &subText) {
  int at = text.find(subText);
  if (at < 0)
    return KivoString();
  KivoString result = text;
  result.deleteCount(at, subText.length());
  return result;
}

KivoString makeBookmarkName(const KivoString &text) {
  std::string_view source = text;
  auto firstLetter = std::find_if(source.begin(), source.end(), isAsciiLetter);
  std::string name;
  std::copy_if(firstLetter, source.end(), std::back_inserter(name),
               [](char c) { return isAsciiLetter(c) || isAsciiDigit(c); });
  // Cutting from the front can leave digits first, so the search for a letter comes after the cut:
  // an "a" followed by 40 digits is cut to 39 digits, holds no letter any more and gives the empty
  // name.
  if (name.size() > bookmarkNameLimit)
    name.erase(0, name.size() - bookmarkNameLimit);
  auto letter = std::find_if(name.begin(), name.end(), isAsciiLetter);
  name.erase(name.begin(), letter);
  return KivoString(std::move(name));
}
