// KivoString: the text value the system's interfaces pass around (names, command texts, file
// names, messages), with editing by byte position, search and wildcard search.
#pragma once

#include <compare>
#include <ostream>
#include <string>
#include <string_view>

class KivoString {
public:
  KivoString() = default;
  // A null text gives the empty text.
  KivoString(const char *text);
  KivoString(std::string text) : text_(std::move(text)) {}
  KivoString(std::string_view text) : text_(text) {}
  // A one-character text.
  explicit KivoString(char character) : text_(1, character) {}
  // An integer is either a character or a message id, and the two must not be confused: take
  // KivoString(char) for the one and loadString for the other.
  KivoString(int) = delete;
  // The integer is not used.
  KivoString(int unused, const char *text);

  KivoString &operator=(const char *text);

  int length() const { return static_cast<int>(text_.size()); }
  bool isEmpty() const { return text_.empty(); }
  // The byte at a position inside the text.
  char &charAt(int index) { return text_.at(static_cast<std::size_t>(index)); }
  char charAt(int index) const { return text_.at(static_cast<std::size_t>(index)); }
  // Writes the bytes and a terminating zero; the buffer holds length() + 1 bytes.
  void copyTo(char *buffer) const;
  void clear() { text_.clear(); }

  const char *c_str() const { return text_.c_str(); }
  const std::string &str() const { return text_; }
  operator std::string_view() const { return text_; }

  // Positions count bytes from 0; a negative position counts as 0, and one past the end appends
  // (insertion) or touches nothing (deletion, keeping).
  void prepend(char character);
  void prepend(const char *text);
  void prepend(std::string_view text);
  void insertAt(char character, int index);
  void insertAt(const char *text, int index);
  void insertAt(std::string_view text, int index);
  void insertAfter(char character, int index);
  void insertAfter(const char *text, int index);
  void insertAfter(std::string_view text, int index);
  KivoString &operator+=(char character);
  KivoString &operator+=(const char *text);
  KivoString &operator+=(std::string_view text);

  void deleteAt(int index);
  void deleteFrom(int index);
  void deleteCount(int index, int count);
  // Both ends included.
  void deleteRange(int from, int to);
  void deleteFirst(int count);

  void keepCount(int first, int count);
  void keepRange(int from, int to);
  void keepAt(int index);

  void fillFrom(char character, int index);
  void fillCount(char character, int index, int count);
  void fillRange(char character, int from, int to);
  void overwriteAt(int index, const char *text);
  void overwriteAt(int index, std::string_view text);

  void assignFrom(const char *text, int index);
  void assignFrom(std::string_view text, int index);
  void assignCount(const char *text, int first, int count);
  void assignCount(std::string_view text, int first, int count);
  void assignRange(const char *text, int from, int to);
  void assignRange(std::string_view text, int from, int to);

  // Byte positions, or -1. Under a double-byte code page a match never starts on the second
  // byte of a character.
  int find(char character, int start = 0) const;
  int find(const char *text, int start = 0) const;
  int find(std::string_view text, int start = 0) const;
  // The first match of a wildcard pattern: "?" any byte, "*" repeats the item before it,
  // "{...}" a class, "~" negates the item after it, "\" makes the next byte literal. Letter
  // case matters.
  int findPattern(const char *pattern, int start = 0) const;
  int findPattern(std::string_view pattern, int start = 0) const;

  friend bool operator==(const KivoString &, const KivoString &) = default;
  friend std::strong_ordering operator<=>(const KivoString &, const KivoString &) = default;

private:
  std::string text_;
};

inline std::ostream &operator<<(std::ostream &out, const KivoString &text) {
  return out << text.str();
}
