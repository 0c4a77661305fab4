/*
 * Checks the editing, copying and searching operations of the KivoString class, mainly through
 * tables of small cases. Positions count bytes from zero, ranges include both ends, and a position
 * outside the text is clamped or ignored, depending on the operation, instead of failing. Plain
 * searching depends on the process code page, so the test that changes it sets UTF-8 again when it
 * is done. Pattern searching has its own small syntax and its own rule for empty input.
 */
#include "kivo/foundation/kivo_string.h"

#include "host/win32/code_page.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

namespace {

// One row of the editing table: a label for failure output, the edit to run and the text it must
// leave behind.
struct EditCase {
  const char *operation;
  std::function<void(KivoString &)> edit;
  const char *expected; // the result of the edit on "abcdef"
};

// A count and a range differ in their last argument: deleteCount(1, 2) removes two characters and
// leaves "adef", while deleteRange(2, 4) removes positions 2, 3 and 4 and leaves "abf". A negative
// count or a reversed range changes nothing. fillFrom stops at the present end, but fillCount and
// overwriteAt may lengthen the text: four fills from position 4 give eight characters. The INT_MAX
// rows require that position arithmetic such as "one past the last" does not overflow. The rows
// that pass the string to itself require the source to be read correctly while the target changes.
TEST(KivoString, EditingByPosition) {
  const EditCase cases[] = {
      {"prepend char", [](KivoString &s) { s.prepend('>'); }, ">abcdef"},
      {"prepend text", [](KivoString &s) { s.prepend(std::string("<<")); }, "<<abcdef"},
      {"insertAt 2", [](KivoString &s) { s.insertAt("XY", 2); }, "abXYcdef"},
      {"insertAt end", [](KivoString &s) { s.insertAt('X', 6); }, "abcdefX"},
      {"insertAt past end", [](KivoString &s) { s.insertAt("XY", 99); }, "abcdefXY"},
      {"insertAt negative", [](KivoString &s) { s.insertAt("XY", -3); }, "XYabcdef"},
      {"insertAfter 2", [](KivoString &s) { s.insertAfter('X', 2); }, "abcXdef"},
      {"insertAfter max", [](KivoString &s) { s.insertAfter("X", INT_MAX); }, "abcdefX"},
      {"append", [](KivoString &s) { (s += 'g') += KivoString("hi"); }, "abcdefghi"},
      {"deleteAt", [](KivoString &s) { s.deleteAt(1); }, "acdef"},
      {"deleteAt past end", [](KivoString &s) { s.deleteAt(6); }, "abcdef"},
      {"deleteFrom", [](KivoString &s) { s.deleteFrom(4); }, "abcd"},
      {"deleteCount", [](KivoString &s) { s.deleteCount(1, 2); }, "adef"},
      {"deleteCount past end", [](KivoString &s) { s.deleteCount(4, 10); }, "abcd"},
      {"deleteCount negative", [](KivoString &s) { s.deleteCount(1, -2); }, "abcdef"},
      {"deleteRange", [](KivoString &s) { s.deleteRange(2, 4); }, "abf"},
      {"deleteRange reversed", [](KivoString &s) { s.deleteRange(4, 2); }, "abcdef"},
      {"deleteRange to max", [](KivoString &s) { s.deleteRange(-1, INT_MAX); }, ""},
      {"deleteFirst", [](KivoString &s) { s.deleteFirst(2); }, "cdef"},
      {"keepCount", [](KivoString &s) { s.keepCount(1, 3); }, "bcd"},
      {"keepCount past end", [](KivoString &s) { s.keepCount(7, 3); }, ""},
      {"keepRange", [](KivoString &s) { s.keepRange(2, 4); }, "cde"},
      {"keepRange past end", [](KivoString &s) { s.keepRange(4, 40); }, "ef"},
      {"keepAt", [](KivoString &s) { s.keepAt(3); }, "d"},
      {"keepAt past end", [](KivoString &s) { s.keepAt(6); }, ""},
      {"fillFrom", [](KivoString &s) { s.fillFrom('x', 3); }, "abcxxx"},
      {"fillFrom negative", [](KivoString &s) { s.fillFrom('x', -1); }, "xxxxxx"},
      {"fillCount", [](KivoString &s) { s.fillCount('x', 1, 2); }, "axxdef"},
      {"fillCount past end", [](KivoString &s) { s.fillCount('x', 4, 4); }, "abcdxxxx"},
      {"fillRange", [](KivoString &s) { s.fillRange('x', 1, 2); }, "axxdef"},
      {"overwriteAt", [](KivoString &s) { s.overwriteAt(4, "XYZ"); }, "abcdXYZ"},
      {"overwriteAt inside", [](KivoString &s) { s.overwriteAt(1, "XY"); }, "aXYdef"},
      {"assignFrom", [](KivoString &s) { s.assignFrom("uvwxyz", 2); }, "wxyz"},
      {"assignFrom past end", [](KivoString &s) { s.assignFrom("uv", 3); }, ""},
      {"assignCount", [](KivoString &s) { s.assignCount(std::string("uvwxyz"), 1, 3); }, "vwx"},
      {"assignRange", [](KivoString &s) { s.assignRange(KivoString("uvwxyz"), 2, 3); }, "wx"},
      {"assign from itself", [](KivoString &s) { s.assignFrom(s, 2); }, "cdef"},
      {"insert itself", [](KivoString &s) { s.insertAt(s, 3); }, "abcabcdefdef"},
      {"charAt", [](KivoString &s) { s.charAt(0) = 'A'; }, "Abcdef"},
      {"clear", [](KivoString &s) { s.clear(); }, ""},
      {"assign text", [](KivoString &s) { s = static_cast<const char *>(nullptr); }, ""},
  };
  for (const auto &c : cases) {
    // Each case starts from a fresh string, so one edit cannot affect the next.
    KivoString text = "abcdef";
    c.edit(text);
    EXPECT_EQ(text, c.expected) << c.operation;
  }
}

// A copy is independent of its original, a null pointer counts as empty text, and a length given
// through std::string is kept, so "a", a zero byte and "b" make length 3.
TEST(KivoString, ConstructionCopiesAndIntegers) {
  KivoString original = "abc";
  KivoString copy = original;
  copy.charAt(0) = 'X';
  EXPECT_EQ(original, "abc");
  EXPECT_EQ(KivoString('"'), "\"");
  EXPECT_EQ(KivoString(40423, "text"), "text");
  EXPECT_EQ(KivoString(static_cast<const char *>(nullptr)), "");
  EXPECT_EQ(KivoString(std::string("a\0b", 3)).length(), 3);
  EXPECT_TRUE(KivoString().isEmpty());
  // A message id never turns silently into a one-character text.
  static_assert(!std::is_constructible_v<KivoString, int>);
  // These checks fail at compile time. A char may still build a string when asked for explicitly,
  // as in KivoString('"') above, but it does not convert by itself.
  static_assert(!std::is_constructible_v<KivoString, unsigned short>);
  static_assert(!std::is_convertible_v<char, KivoString>);

  // The buffer is filled with marks to show how far copyTo writes. An empty string writes its
  // terminator alone, so the second byte keeps its mark.
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  KivoString().copyTo(buffer);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], '#');
  original.copyTo(buffer);
  EXPECT_STREQ(buffer, "abc");
}

// A negative start counts as 0, and a start past the end finds nothing. An empty sought text is
// found at the start position itself, as long as that is not beyond the length: position 6 of
// "abcabc" works, 7 gives -1.
TEST(KivoString, Find) {
  struct Case {
    const char *text;
    const char *sought; // one character sought when it has length 1
    int start;
    int found;
  };
  const Case cases[] = {
      {"abcabc", "b", 0, 1},  {"abcabc", "b", 2, 4},   {"abcabc", "x", 0, -1},
      {"abcabc", "c", 6, -1}, {"abcabc", "c", 60, -1}, {"abcabc", "a", -4, 0},
      {"abcabc", "ca", 0, 2}, {"abcabc", "bc", 2, 4},  {"abcabc", "abcd", 0, -1},
      {"abcabc", "", 3, 3},   {"abcabc", "", 6, 6},    {"abcabc", "", 7, -1},
      {"", "a", 0, -1},       {"aBc", "b", 0, -1},
  };
  for (const auto &c : cases) {
    KivoString text = c.text;
    // A sought text of one character also goes through the char overload, which must give the same
    // answer as the two text overloads.
    if (std::strlen(c.sought) == 1) {
      EXPECT_EQ(text.find(c.sought[0], c.start), c.found) << c.text << " " << c.sought;
    }
    EXPECT_EQ(text.find(c.sought, c.start), c.found) << c.text << " " << c.sought;
    EXPECT_EQ(text.find(KivoString(c.sought), c.start), c.found) << c.text << " " << c.sought;
  }
}

// A match may begin only where a character begins. The six bytes are 82 41 41 82 5C 5C. Under 932
// they read as a pair at 0, the letter A at 2, a pair at 3 and a backslash at 5, so "AA" at byte 1
// is refused because that byte is the second half of a pair. Under 1252 and UTF-8 the bytes 41 and
// 5C are taken singly, which gives 1, 1 and 4.
TEST(KivoString, FindSkipsTrailBytesUnderADoubleByteCodePage) {
  // In code page 932, 0x82 0x41 is one character whose second byte is the letter A; 0x82 0x5C
  // one whose second byte is a backslash.
  const KivoString text = "\x82\x41\x41\x82\x5C\\";
  struct Case {
    host::win32::UINT codePage;
    int letter;
    int text;
    int backslash;
  };
  const Case cases[] = {{932, 2, -1, 5}, {1252, 1, 1, 4}, {host::win32::CP_UTF8, 1, 1, 4}};
  for (const auto &c : cases) {
    host::win32::SetProcessCodePage(c.codePage);
    EXPECT_EQ(text.find('A'), c.letter) << c.codePage;
    EXPECT_EQ(text.find("AA"), c.text) << c.codePage;
    EXPECT_EQ(text.find('\\'), c.backslash) << c.codePage;
  }
  // A whole double-byte character can still be sought under 932, and it is found at its first
  // byte.
  host::win32::SetProcessCodePage(932);
  EXPECT_EQ(text.find("\x82\x5C"), 3);
  EXPECT_EQ(KivoString("\x82").find('\x82'), 0); // a lead byte at the very end
  // The code page belongs to the process, so it must not stay at 932 for the tests that follow.
  host::win32::SetProcessCodePage(host::win32::CP_UTF8);
}

} // namespace

namespace {

// In a pattern, "?" stands for one character, "*" repeats the item before it zero or more times,
// braces hold a set, "~" negates the next item and a backslash makes the next character literal.
// So "ab*c" matches both "abbbc" and "ac", and "~{xyz}" in "xyzq" first matches at 3. A closing
// brace without an opening one is passed over: "a}b" matches "ab". Unlike find, an empty pattern
// finds nothing.
TEST(KivoString, FindPattern) {
  struct Case {
    const char *text;
    const char *pattern;
    int start;
    int found;
  };
  const Case cases[] = {
      {"abc", "a?c", 0, 0},
      {"xxabc", "a?c", 0, 2},
      {"ac", "a?c", 0, -1},
      {"abc", "a\\?c", 0, -1},
      {"xa?c", "a\\?c", 0, 1},
      {"ABC", "a?c", 0, -1}, // letter case matters
      {"xxab", "ab", 0, 2},
      {"xxab", "ab", 3, -1},
      {"xxab", "ab", -2, 2},
      {"abbbc", "ab*c", 0, 0},
      {"ac", "ab*c", 0, 0},
      {"xabccd", "abc*d", 0, 1},
      {"wxy", "{xyz}", 0, 1},
      {"xyzq", "~{xyz}", 0, 3},
      {"aab", "~a", 0, 2},
      {"a}b", "{\\}}", 0, 1},
      {"ab", "a}b", 0, 0},
      {"", "a", 0, -1},
      {"abc", "c", 3, -1},
      {"abc", "c", 30, -1},
      {"abc", "", 0, -1},
      {"a*b", "*b", 0, 1}, // a leading closure has nothing to repeat and stands for itself
      {"C:\\dir\\file.txt", "\\\\?*\\.txt", 0, 2}, // from the first backslash
  };
  for (const auto &c : cases) {
    KivoString text = c.text;
    EXPECT_EQ(text.findPattern(c.pattern, c.start), c.found)
        << c.pattern << " in " << c.text << " from " << c.start;
    EXPECT_EQ(text.findPattern(KivoString(c.pattern), c.start), c.found) << c.pattern;
  }
}

} // namespace
