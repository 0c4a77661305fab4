/*
 * Converts between property-bag text and nested maps, in both directions. The parser takes more
 * than the formatter writes: blanks around the parts and commas between properties. Because the
 * maps are sorted, groups and keys are written in name order, not in the order they were read.
 */
#include "host/talq/image_request.h"

#include "host/talq/sqlite_statement.h"

#include <cctype>

namespace host::talq {

namespace {

class PropertyParser {
public:
  explicit PropertyParser(std::string_view text) : text_(text) {}

  PropertyGroups parse() {
    PropertyGroups groups;
    skipBlanks();
    while (at_ < text_.size()) {
      // A group name that comes twice adds to the same map, and for a repeated key the later value
      // wins.
      auto &group = groups[name()];
      skipBlanks();
      expect('(');
      skipBlanks();
      // An unclosed group cannot loop for ever, since peek fails at the end of the text.
      while (peek() != ')') {
        const std::string key = name();
        skipBlanks();
        expect('=');
        skipBlanks();
        group[key] = quoted();
        skipBlanks();
        // The comma is optional, and one before the closing bracket is accepted too.
        if (peek() == ',') {
          ++at_;
          skipBlanks();
        }
      }
      ++at_;
      skipBlanks();
      // Groups need a '|' between them; one after the last group is also taken, as the loop then
      // finds the end.
      if (at_ < text_.size()) {
        expect('|');
        skipBlanks();
      }
    }
    return groups;
  }

private:
  [[noreturn]] void fail(std::string_view what) const {
    throw StoreError("The image request is not valid at offset " + std::to_string(at_) + ": " +
                     std::string(what) + ".");
  }
  char peek() const {
    if (at_ >= text_.size())
      fail("the text ends inside a group");
    return text_[at_];
  }
  void expect(char c) {
    if (peek() != c)
      fail(std::string("'") + c + "' expected");
    ++at_;
  }
  void skipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
      ++at_;
  }
  std::string name() {
    const std::size_t start = at_;
    while (at_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_'))
      ++at_;
    if (at_ == start)
      fail("a name expected");
    return std::string(text_.substr(start, at_ - start));
  }
  std::string quoted() {
    expect('\'');
    std::string value;
    while (peek() != '\'') {
      // The next character is taken literally, so a path needs its backslashes doubled: 'C:\\a'
      // reads as C:\a, but 'C:\a' as C:a.
      if (text_[at_] == '\\')
        ++at_;
      value += peek();
      ++at_;
    }
    ++at_;
    return value;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

} // namespace

PropertyGroups parsePropertyText(std::string_view text) { return PropertyParser(text).parse(); }

std::string formatPropertyText(const PropertyGroups &groups) {
  std::string text;
  for (const auto &[name, properties] : groups) {
    if (!text.empty())
      text += '|';
    text += name + '(';
    bool first = true;
    for (const auto &[key, value] : properties) {
      if (!first)
        text += ' ';
      first = false;
      text += key + "='";
      for (const char c : value) {
        // Escapes just the two characters that quoted() treats specially, so it's is written as
        // 'it\'s' and reads back unchanged.
        if (c == '\\' || c == '\'')
          text += '\\';
        text += c;
      }
      text += '\'';
    }
    text += ')';
  }
  return text;
}

} // namespace host::talq
