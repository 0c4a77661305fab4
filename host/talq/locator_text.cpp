/*
 * Converts locators to a single line of text and back. Writing escapes each name and value before
 * the separators are put in, and reading splits at the separators before it unescapes, so a
 * separator inside a value survives the round trip. Keep that order in both directions, along with
 * the escape set they share.
 */
#include "host/talq/locator_text.h"

#include "host/talq/interfaces/locator_escapes.h"
#include "host/talq/sqlite_statement.h"

#include <optional>
#include <utility>

namespace host::talq {

namespace {

std::string escaped(std::string_view text) {
  return host::win32::escapeBytes(text, kLocatorEscapes);
}

[[noreturn]] void bad(std::string_view why) {
  throw StoreError("The locator text is not valid: " + std::string(why) + ".");
}

std::string unescaped(std::string_view text) {
  std::optional<std::string> out = host::win32::unescapeBytes(text, kLocatorEscapes);
  if (!out)
    bad("a '%' is not followed by two hexadecimal digits");
  return std::move(*out);
}

std::string formatPairs(const LocatorPairs &pairs) {
  std::string out;
  for (const auto &[name, value] : pairs) {
    // A written pair adds at least its '=', so a non-empty result means that another pair came
    // before this one.
    if (!out.empty())
      out += ';';
    out += escaped(name) + '=' + escaped(value);
  }
  return out;
}

LocatorPairs parsePairs(std::string_view text) {
  LocatorPairs pairs;
  // An empty field skips the loop and gives an empty list, which is how a locator without
  // arguments is read.
  while (!text.empty()) {
    const std::size_t end = text.find(';');
    const std::string_view pair = text.substr(0, end);
    // The first '=' divides the pair, so "A=b=c" gives the name A and the value "b=c". "A=" is
    // accepted with an empty value, while "=b" is refused.
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos || equals == 0)
      bad("an argument is not written as Name=value");
    pairs.emplace_back(unescaped(pair.substr(0, equals)), unescaped(pair.substr(equals + 1)));
    if (end == std::string_view::npos)
      break;
    text.remove_prefix(end + 1);
    if (text.empty())
      bad("the argument list ends with ';'");
  }
  return pairs;
}

} // namespace

std::string formatLocatorText(const LocatorText &locator) {
  return escaped(locator.source) + '|' + formatPairs(locator.containerArguments) + '|' +
         escaped(locator.type) + '|' + formatPairs(locator.ownArguments);
}

LocatorText parseLocatorText(std::string_view text) {
  std::string_view fields[4];
  // Cuts off three fields and leaves the fourth in text, so "S||T|" gives "S", "", "T" and "".
  for (int field = 0; field < 3; ++field) {
    const std::size_t bar = text.find('|');
    if (bar == std::string_view::npos)
      bad("it does not have four fields separated by '|'");
    fields[field] = text.substr(0, bar);
    text.remove_prefix(bar + 1);
  }
  if (text.find('|') != std::string_view::npos)
    bad("it has more than four fields");
  fields[3] = text;
  LocatorText locator;
  locator.source = unescaped(fields[0]);
  locator.containerArguments = parsePairs(fields[1]);
  locator.type = unescaped(fields[2]);
  locator.ownArguments = parsePairs(fields[3]);
  if (locator.source.empty())
    bad("it names no data source");
  if (locator.type.empty())
    bad("it names no artifact type");
  return locator;
}

} // namespace host::talq
