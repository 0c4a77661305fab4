// Control characters, U+FFFE and U+FFFF in comment texts survive a save as WordprocessingML's
// "_xHHHH_" escapes, and a text that reads like an escape comes back as it was; an author's name
// holding them is saved with U+FFFD and a blank in their places.
#include "host/word/docx/comment_escapes.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace host::word::docx {
namespace {

TEST(CommentEscapes, ControlCharactersAndEscapeLookalikesComeBackAsTheyWere) {
  const std::u16string texts[] = {
      u"R:Files::==A:FileSys:File::SimpleName:S\x06",
      u"literal _x0041_ and _x00 and _X0041_",
      u"\x06\x1B_x005F_",
      u"no characters \xFFFE\xFFFF",
      u"plain",
  };
  kivo_test::TempDir dir;
  Document document;
  document.insertText(0, u"0123456789");
  for (std::size_t i = 0; i < std::size(texts); ++i)
    document.addComment({static_cast<Position>(i), static_cast<Position>(i + 1)}, texts[i],
                        u"REPEAT", u"Auth\xFFFFor\x1B");
  Package package = newDocxPackage();
  saveDocx(document, package, dir.path() / "escapes.docx");
  const std::string xml = Package::open(dir.path() / "escapes.docx").bytes("word/comments.xml");
  EXPECT_EQ(std::count_if(xml.begin(), xml.end(),
                          [](char c) { return c >= 0 && c < 0x20 && c != '\r' && c != '\n'; }),
            0);
  EXPECT_NE(xml.find("S_x0006_"), std::string::npos);
  EXPECT_NE(xml.find("no characters _xFFFE__xFFFF_"), std::string::npos);
  EXPECT_EQ(xml.find("\xEF\xBF\xBE"), std::string::npos);
  EXPECT_EQ(xml.find("\xEF\xBF\xBF"), std::string::npos);
  EXPECT_NE(xml.find("w:author=\"Auth\xEF\xBF\xBDor \""), std::string::npos);
  const OpenedDocx reopened = openDocx(dir.path() / "escapes.docx");
  ASSERT_EQ(reopened.document->commentCount(), std::size(texts));
  for (std::size_t i = 0; i < std::size(texts); ++i)
    EXPECT_EQ(reopened.document->commentText(reopened.document->commentByIndex(i + 1)), texts[i])
        << i;
}

TEST(CommentEscapes, RunLengthsFollowTheUnescapedText) {
  struct Case {
    std::u16string text;
    std::vector<Position> runs;
    std::u16string unescaped;
    std::vector<Position> after;
  };
  const Case cases[] = {
      // The first escape spans both runs, so it is not one.
      {u"ab_x0006_cd_x0007_", {4, 14}, u"ab_x0006_cd\x07", {4, 8}},
      // Runs longer than the text end with it, whether it holds an escape or not.
      {u"ab_x0006_", {2, 10, 3}, u"ab\x06", {2, 1, 0}},
      {u"abcdef", {2, 10, 3}, u"abcdef", {2, 4, 0}},
      {u"abcdef", {2, 3}, u"abcdef", {2, 3}},
  };
  for (const Case &c : cases) {
    std::u16string text = c.text;
    std::vector<StyledRun> runs;
    for (const Position length : c.runs)
      runs.push_back({length, {}});
    unescapeCommentText(text, runs);
    EXPECT_EQ(text, c.unescaped);
    std::vector<Position> after;
    for (const StyledRun &run : runs)
      after.push_back(run.length);
    EXPECT_EQ(after, c.after);
  }
}

// An escape is found wherever it starts: each of the first places of a text, which is looked at
// a few characters at a time, and the last ones, which are looked at one by one. Characters that
// share a byte with the underscore are no underscore.
TEST(CommentEscapes, AnEscapeIsReadWhereverItStarts) {
  const std::u16string lookalikes = u"\u5F00\u015F\u005E\u0060\u5F5F";
  for (std::size_t before = 0; before < 9; ++before) {
    for (std::size_t after = 0; after < 5; ++after) {
      const std::u16string head =
          lookalikes.substr(0, std::min(before, lookalikes.size())) +
          std::u16string(before - std::min(before, lookalikes.size()), u'a');
      const std::u16string tail(after, u'z');
      std::u16string text = head + u"_x0041_" + tail;
      std::vector<StyledRun> runs{{static_cast<Position>(text.size()), {}}};
      unescapeCommentText(text, runs);
      EXPECT_EQ(text, head + u"A" + tail) << before << " " << after;
      EXPECT_EQ(runs.at(0).length, static_cast<Position>(text.size()));
    }
  }
  std::u16string plain = lookalikes;
  std::vector<StyledRun> runs{{static_cast<Position>(plain.size()), {}}};
  unescapeCommentText(plain, runs);
  EXPECT_EQ(plain, lookalikes);
}

} // namespace
} // namespace host::word::docx
