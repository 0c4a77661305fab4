/*
 * Turns the registry's text into a list of keys with their values and back again. The parser walks
 * the text line by line, unescaping names and decoding each value by its type prefix; the
 * formatter writes the same prefixes and escapes, so the two must change together. Keys lie in one
 * flat list under their full paths, with no tree: parents and children are found by comparing path
 * prefixes. Lookups scan that list in order and hand out pointers into it, which adding or
 * removing keys can invalidate.
 */
#include "host/win32/registry_file.h"

#include "host/win32/text_case.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace host::win32 {

namespace {

// The backslash test keeps siblings apart: "A\BC" starts with "A\B" but is not below it. The size
// test comes first so that the index stays in range, and a path is never below itself.
bool isBelow(std::string_view path, std::string_view ancestor) {
  return path.size() > ancestor.size() && path[ancestor.size()] == '\\' &&
         startsWithIgnoringCase(path, ancestor);
}

std::string_view trim(std::string_view text) {
  const char *blanks = " \t\r";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos)
    return {};
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// Escapes keep every value on one line, keep a name's "=" from ending it and keep blanks at
// either end, which the reader would otherwise trim.
std::string escape(std::string_view text, bool isName) {
  // Tabs and line ends are escaped wherever they stand, a space only at either end. "[", ";" and
  // "@" matter only as a name's first character, where the parser would take the line for a
  // header, a comment or the default value.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool atEnd = i == 0 || i + 1 == text.size();
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (c == ' ' && atEnd)
      out += "\\s";
    else if (isName && (c == '=' || (i == 0 && (c == '[' || c == ';' || c == '@'))))
      out += std::string("\\") + c;
    else
      out += c;
  }
  return out;
}

// Reads an escaped text up to an unescaped stop character; a backslash before any other
// character stays literal, so hand-edited lines rarely need escapes.
std::string unescape(std::string_view text, char stop, size_t *end) {
  std::string out;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == stop)
      break;
    if (c == '\\' && i + 1 < text.size()) {
      char next = text[i + 1];
      if (next == 'n' || next == 'r' || next == 't' || next == 's' || next == '\\' || next == '=' ||
          next == '[' || next == ';' || next == '@') {
        out += next == 'n'   ? '\n'
               : next == 'r' ? '\r'
               : next == 't' ? '\t'
               : next == 's' ? ' '
                             : next;
        // Steps over the escaped character, so an escaped "=" is never compared with the stop
        // character.
        ++i;
        continue;
      }
    }
    out += c;
  }
  // The index of the stop character, or the text's length when there is none; parseRegistry tells
  // a line without "=" by that.
  if (end)
    *end = i;
  return out;
}

std::string hexBytes(std::string_view bytes) {
  std::string out;
  char digits[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Without the cast a byte such as 0xff could be sign-extended and print as more than two
    // digits.
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(bytes[i]));
    if (i > 0)
      out += ',';
    out += digits;
  }
  return out;
}

// Empty text gives no bytes and succeeds, and one trailing comma is accepted; an empty item
// between commas, a non-hex character or a number over ff fails.
bool parseHexBytes(std::string_view text, std::string &bytes) {
  bytes.clear();
  while (!text.empty()) {
    size_t comma = text.find(',');
    std::string item(trim(text.substr(0, comma)));
    char *end = nullptr;
    unsigned long byte = std::strtoul(item.c_str(), &end, 16);
    if (item.empty() || *end != '\0' || byte > 0xff)
      return false;
    bytes += static_cast<char>(byte);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return true;
}

// Lowest byte first, whatever the host's byte order: 42 becomes 2a 00 00 00. dwordOf reverses it
// and takes missing bytes as zero.
std::string dwordBytes(unsigned long value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<char>((value >> (8 * i)) & 0xff);
  return bytes;
}

unsigned long dwordOf(std::string_view bytes) {
  unsigned long value = 0;
  for (size_t i = 0; i < 4 && i < bytes.size(); ++i)
    value |= static_cast<unsigned long>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return value;
}

std::string formatData(const RegistryValue &value) {
  char digits[16];
  switch (value.type) {
  case REG_SZ:
    return "sz:" + escape(value.data, false);
  case REG_EXPAND_SZ:
    return "expand:" + escape(value.data, false);
  case REG_DWORD:
    if (value.data.size() == 4) {
      std::snprintf(digits, sizeof digits, "%08lx", dwordOf(value.data));
      return std::string("dword:") + digits;
    }
    // A REG_DWORD that is not 4 bytes long falls through to the general form, which keeps its
    // bytes: 01 02 is written "hex(4):01,02".
    break;
  case REG_BINARY:
    return "hex:" + hexBytes(value.data);
  }
  return "hex(" + std::to_string(value.type) + "):" + hexBytes(value.data);
}

// A line that carries no known type prefix is text, so a hand-written "KIVO_HOME=/opt/kivo" works.
bool parseData(std::string_view text, RegistryValue &value) {
  auto after = [&](std::string_view prefix) { return text.substr(prefix.size()); };
  if (text.starts_with("sz:")) {
    value.type = REG_SZ;
    value.data = unescape(after("sz:"), '\0', nullptr);
  } else if (text.starts_with("expand:")) {
    value.type = REG_EXPAND_SZ;
    value.data = unescape(after("expand:"), '\0', nullptr);
  } else if (text.starts_with("dword:")) {
    std::string digits(trim(after("dword:")));
    char *end = nullptr;
    unsigned long number = std::strtoul(digits.c_str(), &end, 16);
    // At most 8 hex digits, so the number fits the 4 bytes dwordBytes stores.
    if (digits.empty() || digits.size() > 8 || *end != '\0')
      return false;
    value.type = REG_DWORD;
    value.data = dwordBytes(number);
  } else if (text.starts_with("hex:")) {
    value.type = REG_BINARY;
    return parseHexBytes(after("hex:"), value.data);
  } else if (text.starts_with("hex(")) {
    size_t close = text.find("):");
    if (close == std::string_view::npos)
      return false;
    // For "hex(3):01,ff" close is 5, so the type is the one character at 4 and the bytes start at
    // 7.
    std::string typeDigits(text.substr(4, close - 4));
    char *end = nullptr;
    unsigned long type = std::strtoul(typeDigits.c_str(), &end, 10);
    if (typeDigits.empty() || *end != '\0' || type > 0xffffffffUL)
      return false;
    value.type = static_cast<DWORD>(type);
    return parseHexBytes(text.substr(close + 2), value.data);
  } else {
    value.type = REG_SZ;
    value.data = unescape(text, '\0', nullptr);
  }
  return true;
}

} // namespace

RegistryValue *RegistryKeyEntry::findValue(std::string_view name) {
  for (RegistryValue &value : values)
    if (equalsIgnoringCase(value.name, name))
      return &value;
  return nullptr;
}

RegistryKeyEntry *RegistryDocument::findKey(std::string_view path) {
  for (RegistryKeyEntry &key : keys)
    if (equalsIgnoringCase(key.path, path))
      return &key;
  return nullptr;
}

// Parents need no section of their own: with only "A\B\C" listed, "A" and "A\B" exist too, though
// findKey returns null for them.
bool RegistryDocument::keyExists(std::string_view path) const {
  return std::any_of(keys.begin(), keys.end(), [&](const RegistryKeyEntry &key) {
    return equalsIgnoringCase(key.path, path) || isBelow(key.path, path);
  });
}

std::vector<std::string> RegistryDocument::subKeyNames(std::string_view path) const {
  std::vector<std::string> names;
  for (const RegistryKeyEntry &key : keys) {
    if (!isBelow(key.path, path))
      continue;
    // Below "A", the key "A\B\C" leaves "B\C" and gives "B"; a later "A\b" adds nothing, as the
    // first spelling stays.
    std::string_view rest = std::string_view(key.path).substr(path.size() + 1);
    const std::string name(rest.substr(0, rest.find('\\')));
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string &seen) { return equalsIgnoringCase(seen, name); }))
      names.push_back(name);
  }
  return names;
}

RegistryKeyEntry &RegistryDocument::ensureKey(std::string_view path) {
  if (RegistryKeyEntry *found = findKey(path))
    return *found;
  // May move the whole list, so pointers and references to keys taken earlier must not be used
  // afterwards.
  keys.push_back({std::string(path), {}});
  return keys.back();
}

bool RegistryDocument::removeTree(std::string_view path) {
  size_t before = keys.size();
  std::erase_if(keys, [&](const RegistryKeyEntry &key) {
    return equalsIgnoringCase(key.path, path) || isBelow(key.path, path);
  });
  return keys.size() != before;
}

RegistryDocument parseRegistry(std::string_view text) {
  RegistryDocument document;
  // The key that receives value lines; null until a header names one. It is set anew at each
  // header, the only place where the list grows, so it never points into moved storage.
  RegistryKeyEntry *current = nullptr;
  while (!text.empty()) {
    size_t newline = text.find('\n');
    std::string_view line = trim(text.substr(0, newline));
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    if (line.empty() || line.front() == ';')
      continue;
    if (line.front() == '[') {
      // A header that names no key ("[]", or only blanks) opens none, so that what a rewrite
      // writes for it reads back the same.
      size_t close = line.rfind(']');
      std::string_view path =
          close == std::string_view::npos ? std::string_view() : trim(line.substr(1, close - 1));
      current = path.empty() ? nullptr : &document.ensureKey(path);
      continue;
    }
    if (current == nullptr)
      continue;
    size_t equals = 0;
    std::string rawName = unescape(line, '=', &equals);
    // Without an unescaped "=" the line holds no value and is skipped.
    if (equals >= line.size())
      continue;
    RegistryValue value;
    std::string_view nameText = trim(rawName);
    // A bare "@" is the default value, while "\@" unescapes to a value really named "@"; the
    // line's first character tells them apart.
    value.name = nameText == "@" && line.front() == '@' ? "" : std::string(nameText);
    if (!parseData(trim(line.substr(equals + 1)), value))
      continue;
    // A repeated name takes the last line's value but keeps its first place; a repeated header
    // adds to the key already there.
    if (RegistryValue *existing = current->findValue(value.name))
      *existing = value;
    else
      current->values.push_back(value);
  }
  return document;
}

std::string formatRegistry(const RegistryDocument &document) {
  std::string out;
  for (const RegistryKeyEntry &key : document.keys) {
    // A key without values still gets its header, so an empty key survives a write and a read.
    out += "[" + key.path + "]\n";
    for (const RegistryValue &value : key.values)
      out += (value.name.empty() ? std::string("@") : escape(value.name, true)) + "=" +
             formatData(value) + "\n";
    out += "\n";
  }
  return out;
}

} // namespace host::win32
