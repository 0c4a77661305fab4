#include "kivo/domain/filesys/delimited_header.h"

#include <climits>
#include <string_view>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view skipBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  return text;
}

// The run of characters up to the next blank.
std::string_view wordAt(std::string_view text) { return text.substr(0, text.find(' ')); }

// A run that holds anything but digits of its base, or does not fit an int, is no number.
std::optional<int> parseNumber(std::string_view digits, int base) {
  if (digits.empty())
    return std::nullopt;
  long long value = 0;
  for (const char c : digits) {
    int digit;
    if (isDigit(c))
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    if (digit >= base)
      return std::nullopt;
    value = value * base + digit;
    if (value > INT_MAX)
      return std::nullopt;
  }
  return static_cast<int>(value);
}

// A number run: decimal (or octal, for escapes) when it starts with a digit, hexadecimal when it
// starts with "x" and a digit; anything else is no number.
std::optional<int> parseNumberRun(std::string_view run, int plainBase) {
  if (!run.empty() && isDigit(run.front()))
    return parseNumber(run, plainBase);
  if (run.size() >= 2 && run[0] == 'x' && isDigit(run[1]))
    return parseNumber(run.substr(1), 16);
  return std::nullopt;
}

std::optional<char> letterEscape(char letter) {
  switch (letter) {
  case '\\':
    return '\\';
  case 'a':
    return '\a';
  case 'b':
    return '\b';
  case 'f':
    return '\f';
  case 'n':
    return '\n';
  case 'r':
    return '\r';
  case 't':
    return '\t';
  case 'v':
    return '\v';
  default:
    return std::nullopt;
  }
}

// The delimiter a value gives: its first byte, or the escape a backslash starts.
std::optional<char> delimiterValue(std::string_view value) {
  if (value.empty())
    return std::nullopt;
  if (value.front() != '\\')
    return value.front();
  const std::string_view escape = value.substr(1);
  if (escape.empty())
    return std::nullopt;
  const bool isNumber =
      isDigit(escape.front()) || (escape.size() >= 2 && escape[0] == 'x' && isDigit(escape[1]));
  if (!isNumber)
    return letterEscape(escape.front());
  const std::optional<int> code = parseNumberRun(wordAt(escape), 8);
  if (!code || *code < 1 || *code > 127)
    return std::nullopt;
  return static_cast<char>(*code);
}

std::vector<int> keyFieldList(std::string_view numbers) {
  std::vector<int> fields;
  for (numbers = skipBlanks(numbers); !numbers.empty(); numbers = skipBlanks(numbers)) {
    const std::string_view run = wordAt(numbers);
    const std::optional<int> number = parseNumberRun(run, 10);
    if (!number || *number <= 0)
      break;
    // Further numbers could never be used: a key takes at most as many fields as a record has.
    if (fields.size() < static_cast<std::size_t>(KivoDelimitedLayout::maxFields))
      fields.push_back(*number - 1);
    numbers.remove_prefix(run.size());
  }
  return fields;
}

} // namespace

bool applyHeaderLine(const KivoString &line, KivoDelimitedLayout &layout) {
  std::string_view text = skipBlanks(line);
  if (text.empty() || text.front() != '#')
    return false;
  text.remove_prefix(1);
  char *const delimiters[] = {&layout.fieldDelimiter, &layout.recordDelimiter,
                              &layout.quoteCharacter};
  constexpr std::string_view delimiterKeywords[] = {"FIELD_DELIMITER", "RECORD_DELIMITER",
                                                    "QUOTE_DELIMITER"};
  const std::string_view value = skipBlanks(text.substr(wordAt(text).size()));
  for (int i = 0; i < 3; ++i) {
    if (!text.starts_with(delimiterKeywords[i]))
      continue;
    const std::optional<char> delimiter = delimiterValue(value);
    if (delimiter)
      *delimiters[i] = *delimiter;
    if (i == 0 && delimiter)
      layout.fieldDelimiterNamed = true;
    else if (i == 0 && !layout.fieldDelimiterNamed && !layout.fieldDelimiterLineWithoutValue)
      layout.fieldDelimiterLineWithoutValue = std::string(skipBlanks(line));
    return true;
  }
  if (!text.starts_with("KEY_FIELDS"))
    return false;
  layout.keyFields = keyFieldList(value);
  return true;
}

std::optional<std::string> headerLineMeant(const KivoString &line) {
  const std::string_view text = skipBlanks(line);
  if (text.size() < 2 || text[0] != '#' || text[1] != ' ')
    return std::nullopt;
  const std::string meant = "#" + std::string(skipBlanks(text.substr(1)));
  KivoDelimitedLayout ignored;
  if (!applyHeaderLine(KivoString(meant), ignored))
    return std::nullopt;
  return meant;
}
