/*
 * Prepares a request's raw text for the JSON parser and checks what comes out. parseRequestBody
 * first bounds the nesting, then replaces lone surrogates, and only then parses. Both scans track
 * whether they are inside a string, because brackets and backslashes mean something else there.
 */
#include "host/studio/request_body.h"

#include "host/win32/hex_digit.h"

namespace host::studio {

namespace {

// The UTF-16 unit of the escape "\uXXXX" at `at`; nothing when none begins there.
std::optional<char16_t> escapedUnit(std::string_view json, std::size_t at) {
  // Also covers an `at` beyond the end, so a caller may ask about the place after an escape
  // without checking it.
  if (at + 6 > json.size() || json[at] != '\\' || json[at + 1] != 'u')
    return std::nullopt;
  unsigned unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const int digit = host::win32::hexDigitValue(json[i]);
    if (digit < 0)
      return std::nullopt;
    unit = unit * 16 + static_cast<unsigned>(digit);
  }
  return static_cast<char16_t>(unit);
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

std::string withLoneSurrogatesReplaced(std::string_view json) {
  constexpr std::size_t kEscape = 6; // "\uXXXX"
  std::string repaired;
  repaired.reserve(json.size());
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (!inString || c != '\\') {
      if (c == '"')
        inString = !inString;
      repaired += c;
      continue;
    }
    const std::optional<char16_t> unit = escapedUnit(json, i);
    if (!unit || !(isHighSurrogate(*unit) || isLowSurrogate(*unit))) {
      // Any other escape, its escaped character kept with it.
      repaired.append(json.substr(i, 2));
      ++i;
      continue;
    }
    const std::optional<char16_t> next = escapedUnit(json, i + kEscape);
    if (isHighSurrogate(*unit) && next && isLowSurrogate(*next)) {
      repaired.append(json.substr(i, 2 * kEscape));
      // A whole pair is 12 characters: i moves 11 and the loop adds the last.
      i += 2 * kEscape - 1;
      continue;
    }
    repaired += "\\ufffd";
    i += kEscape - 1;
  }
  return repaired;
}

bool nestsWithin(std::string_view json, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit)
        return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

std::optional<nlohmann::json> parseRequestBody(std::string_view body, std::string &why) {
  if (!nestsWithin(body, kRequestNestingLimit)) {
    why = "A request nests no deeper than " + std::to_string(kRequestNestingLimit) + " levels.";
    return std::nullopt;
  }
  // With exceptions off, malformed text yields a discarded value, which is no object and is
  // refused below. Lone surrogates are replaced first because the parser rejects them.
  nlohmann::json parsed = nlohmann::json::parse(withLoneSurrogatesReplaced(body), nullptr, false);
  if (!parsed.is_object() || !parsed.contains("kind") || !parsed["kind"].is_string()) {
    why = "A request is a JSON object with a kind.";
    return std::nullopt;
  }
  return parsed;
}

} // namespace host::studio
