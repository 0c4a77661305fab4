// A rope chunk's characters change from one byte to two each when a character above U+00FF
// arrives; every edit gives the same text either way.
#include "host/word/model/chunk_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using host::word::ChunkText;

// appendTo adds to what the string already holds, so out starts empty.
std::u16string textOf(const ChunkText &chunk) {
  std::u16string out;
  chunk.appendTo(out, 0, chunk.size());
  return out;
}

// Each row gives the text and the width expected after its edits. The width is checked apart from
// the text because it tells how the chunk is held, which the characters alone don't settle.
TEST(ChunkText, EditsGiveTheSameTextWhetherHeldNarrowOrWide) {
  struct Case {
    const char *name;
    std::function<ChunkText()> make;
    std::u16string text;
    bool wide;
  };
  const std::vector<Case> cases = {
      {"Latin-1 stays narrow",
       [] {
         ChunkText t(u"abc");
         t.insert(1, u"\u00e9\u00ff");
         return t;
       },
       u"a\u00e9\u00ffbc", false},
      {"a wider character widens what is there",
       [] {
         // The é already held has to keep its value when its one byte becomes two.
         ChunkText t(u"ab\u00e9c");
         t.insert(2, u"\u20ac");
         return t;
       },
       u"ab\u20ac\u00e9c", true},
      {"erasing the wide character leaves the chunk wide",
       [] {
         // Erasing doesn't narrow: the chunk stays wide although a and b would fit in one byte
         // each.
         ChunkText t(u"a\u20acb");
         t.erase(1, 1);
         return t;
       },
       u"ab", true},
      {"a slice without wide characters is narrow",
       [] { return ChunkText(u"ab\u20accd").slice(3, 5); }, u"cd", false},
      {"a slice with one is wide", [] { return ChunkText(u"ab\u20accd").slice(1, 4); }, u"b\u20acc",
       true},
      {"appending a wide chunk widens a narrow one",
       [] {
         ChunkText t(u"ab");
         t.append(ChunkText(u"\u20ac"));
         return t;
       },
       u"ab\u20ac", true},
      {"appending a narrow chunk to a wide one",
       [] {
         // This character is a surrogate pair, so it counts as two in size().
         ChunkText t(u"\U0001F600");
         t.append(ChunkText(u"a\u00e9"));
         return t;
       },
       u"\U0001F600a\u00e9", true},
      // Long texts go eight and sixteen characters a step: the wide one lies inside a step.
      {"a wide character deep in a long text",
       [] { return ChunkText(std::u16string(21, u'a') + u"\u0100" + std::u16string(20, u'b')); },
       std::u16string(21, u'a') + u"\u0100" + std::u16string(20, u'b'), true},
      {"a long Latin-1 text into a long narrow one",
       [] {
         // The insertion splits the 40 characters into 17 and 23 around the 33 new ones; the slice
         // then copies all 73.
         ChunkText t(std::u16string(40, u'\u00ff'));
         t.insert(17, std::u16string(33, u'c'));
         return t.slice(0, 73);
       },
       std::u16string(17, u'\u00ff') + std::u16string(33, u'c') + std::u16string(23, u'\u00ff'),
       false},
      {"an emptied chunk takes text again",
       [] {
         ChunkText t(u"abc");
         t.erase(0, 3);
         t.insert(0, u"x");
         t.insert(0, u"");
         return t;
       },
       u"x", false},
  };
  for (const Case &c : cases) {
    const ChunkText chunk = c.make();
    EXPECT_EQ(textOf(chunk), c.text) << c.name;
    EXPECT_EQ(chunk.wide(), c.wide) << c.name;
    // This stops the test on a wrong size, since the loop below would otherwise index past the
    // chunk's end.
    ASSERT_EQ(chunk.size(), c.text.size()) << c.name;
    for (std::size_t i = 0; i < c.text.size(); ++i)
      EXPECT_EQ(chunk[i], c.text[i]) << c.name << " at " << i;
    // Starting with text in the string shows that appendTo keeps it, and starting at 1 that it can
    // begin inside the chunk. Each row needs at least one character, as substr(1) throws on an
    // empty text.
    std::u16string middle = u">";
    chunk.appendTo(middle, 1, chunk.size());
    EXPECT_EQ(middle, u">" + c.text.substr(1)) << c.name;
  }
}

} // namespace
