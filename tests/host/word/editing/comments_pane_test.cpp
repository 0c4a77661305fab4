// The comments pane: the selection addresses the comments story while it is open, writes a
// comment's text there, and returns to the main story where it was.
#include "editing_fixture.h"

#include "host/word/editing/editing_error.h"
#include "host/word/editing/word_codes.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word;
using word_test::Editing;

struct TwoComments : Editing {
  Comment *first;
  Comment *second;
  TwoComments() : Editing(u"abc def ghi") {
    first = &doc.addComment({0, 3}, u"first", u"A");
    second = &doc.addComment({5, 8}, u"second", u"B");
    EXPECT_EQ(text(), "abc{5} def{5} ghi|");
  }
};

TEST(CommentsPane, ReplacingACommentsTextThroughThePane) {
  TwoComments c;
  c.sel.setRange(1, 2);
  c.sel.openCommentsPane();
  ASSERT_TRUE(c.sel.inCommentsPane());
  EXPECT_EQ(c.sel.story(), StoryKind::Comments);
  EXPECT_EQ(c.range().start, c.doc.commentTextRange(*c.first).start);

  TextRange text = c.doc.commentTextRange(*c.second);
  c.sel.setRange(text.start, text.end);
  EXPECT_EQ(c.sel.text(), u"second");
  c.sel.setText(u"rewritten");
  EXPECT_EQ(c.doc.commentText(*c.second), u"rewritten");
  EXPECT_EQ(c.doc.commentText(*c.first), u"first");

  c.sel.closeCommentsPane();
  EXPECT_FALSE(c.sel.inCommentsPane());
  EXPECT_EQ(c.range(), (TextRange{1, 2}));
  EXPECT_EQ(c.text(), "abc{5} def{5} ghi|");
}

TEST(CommentsPane, TypingAndDeletingInsideAComment) {
  TwoComments c;
  c.sel.setRange(6, 6); // inside "def": the pane opens on the second comment
  c.sel.openCommentsPane();
  Position start = c.doc.commentTextRange(*c.second).start;
  EXPECT_EQ(c.range(), (TextRange{start, start}));
  c.sel.typeText(u">> ");
  c.sel.moveRight(unit::Word, 1, true);
  c.sel.deleteUnits(unit::Character, 1);
  EXPECT_EQ(c.doc.commentText(*c.second), u">> ");
  c.sel.typeBackspace();
  EXPECT_EQ(c.doc.commentText(*c.second), u">>");
  // The end of the comment's text: nothing of it follows.
  EXPECT_EQ(c.sel.deleteUnits(unit::Character, 1), 0);
  // Main-story verbs are refused here.
  EXPECT_THROW(c.sel.selectTable(), EditingError);
  EXPECT_EQ(c.sel.information(information::WithInTable), 0);
  c.sel.closeCommentsPane();
  EXPECT_EQ(c.range(), (TextRange{6, 6}));
}

TEST(CommentsPane, TextAcrossTwoCommentsIsRefused) {
  TwoComments c;
  c.sel.openCommentsPane();
  c.sel.wholeStory();
  EXPECT_THROW(c.sel.setText(u"x"), EditingError);
  EXPECT_EQ(c.doc.commentText(*c.first), u"first");
}

} // namespace
