// Comments marked one before the other at one point, as the add-in writes a MASTER marker before
// the REPEAT marker it encloses: once saved, each empty scope stands before its own mark, so
// every reader sees the comments in the order of their marks.
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/docx_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word;
using namespace host::word::docx;

TEST(CommentScopes, AnEmptyScopeIsSavedBeforeItsOwnMark) {
  kivo_test::TempDir dir;
  Document original;
  original.insertText(0, u"Totals");
  original.addComment({0, 0}, u"R:x", u"REPEAT");
  original.addComment({0, 0}, u"M:x", u"MASTER");
  // As a file may hold it: the REPEAT's scope where it was made, ahead of the MASTER's mark.
  original.setCommentScope(original.commentByIndex(2), {0, 0});

  Package package = newDocxPackage();
  const auto saved = dir.path() / "marks.docx";
  saveDocx(original, package, saved);
  const OpenedDocx reopened = openDocx(saved);
  const Document &document = *reopened.document;
  ASSERT_EQ(document.commentCount(), 2u);
  EXPECT_EQ(document.commentMark(document.commentByIndex(1)), 0u);
  EXPECT_EQ(document.commentScope(document.commentByIndex(1)), (TextRange{0, 0}));
  EXPECT_EQ(document.commentMark(document.commentByIndex(2)), 1u);
  EXPECT_EQ(document.commentScope(document.commentByIndex(2)), (TextRange{1, 1}));
  EXPECT_EQ(document.commentText(document.commentByIndex(1)), u"M:x");
}

// A file's comment ids in no order, one referenced twice, one never: the comments are read in the
// order of their marks, each with its own text and scope.
TEST(CommentScopes, CommentsAreReadInTheOrderOfTheirMarksWhateverTheirIds) {
  kivo_test::TempDir dir;
  auto reference = [](const char *id) {
    return std::string("<w:r><w:commentReference w:id=\"") + id + "\"/></w:r>";
  };
  auto entries = docx_test::minimalEntries(
      "<w:p><w:commentRangeStart w:id=\"10\"/><w:r><w:t>ab</w:t></w:r><w:commentRangeEnd "
      "w:id=\"10\"/>" +
      reference("10") + reference("2") +
      "<w:commentRangeStart w:id=\"1\"/><w:r><w:t>c</w:t></w:r><w:commentRangeEnd w:id=\"1\"/>" +
      reference("1") + reference("10") + "</w:p>");
  auto comment = [](const char *id, const char *text) {
    return std::string("<w:comment w:id=\"") + id + "\" w:author=\"A\"><w:p><w:r><w:t>" + text +
           "</w:t></w:r></w:p></w:comment>";
  };
  docx_test::addCommentsPart(
      entries,
      "<w:comments xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" +
          comment("1", "one") + comment("2", "two") + comment("7", "seven") + comment("10", "ten") +
          "</w:comments>");
  writeZipEntries(dir.path() / "ids.docx", entries);
  const OpenedDocx opened = openDocx(dir.path() / "ids.docx");
  const Document &document = *opened.document;
  ASSERT_EQ(document.commentCount(), 3u);
  const std::tuple<std::u16string, Position, TextRange> expected[] = {
      {u"ten", 2, {0, 2}}, {u"two", 3, {3, 3}}, {u"one", 5, {4, 5}}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto &[text, mark, scope] = expected[i];
    const auto read = document.commentByIndex(i + 1);
    EXPECT_EQ(document.commentText(read), text);
    EXPECT_EQ(document.commentMark(read), static_cast<std::size_t>(mark));
    EXPECT_EQ(document.commentScope(read), scope);
  }
}

// Comments whose ranges nest, start together, or sit apart from their marks, beside bookmarks
// that start and end where they do: the writer merges all their markers into one order.
TEST(CommentScopes, RangesThatNestOrMeetComeBackAsTheyWereSaved) {
  kivo_test::TempDir dir;
  Document original;
  original.insertText(0, u"one two three four");
  // From the end back, so that each range is where its words are when it is added.
  original.addComment({14, 18}, u"four", u"F");
  original.addComment({8, 13}, u"three", u"T");
  original.addComment({0, 7}, u"outer", u"O");
  original.addComment({0, 3}, u"inner", u"I");
  // An empty scope with a word between it and its mark stays where it is.
  Comment &apart = original.addComment({8, 8}, u"apart", u"A");
  original.setCommentScope(apart, {5, 5});
  original.addBookmark(u"first", {0, 3});
  original.addBookmark(u"point", {0, 0});
  original.addBookmark(u"all", {0, original.length() - 1});

  Package package = newDocxPackage();
  const auto saved = dir.path() / "nested.docx";
  saveDocx(original, package, saved);
  const OpenedDocx reopened = openDocx(saved);
  const Document &document = *reopened.document;
  ASSERT_EQ(document.commentCount(), original.commentCount());
  for (std::size_t i = 1; i <= original.commentCount(); ++i) {
    const Comment &was = original.commentByIndex(i);
    const Comment &is = document.commentByIndex(i);
    const std::u16string wasText = original.commentText(was);
    SCOPED_TRACE(std::string(wasText.begin(), wasText.end()));
    EXPECT_EQ(document.commentText(is), wasText);
    EXPECT_EQ(document.commentMark(is), original.commentMark(was));
    EXPECT_EQ(document.commentScope(is), original.commentScope(was));
  }
  for (const char16_t *name : {u"first", u"point", u"all"}) {
    ASSERT_NE(document.bookmark(name), nullptr);
    EXPECT_EQ(document.bookmarkRange(*document.bookmark(name)),
              original.bookmarkRange(*original.bookmark(name)));
  }
}

} // namespace
