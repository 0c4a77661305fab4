// Range.FormattedText: a copy of a stretch of a document, comments included, put in place of
// a range of the same or another document without going through the clipboard.
#include "automation_test_support.h"
#include "support/word_engine_harness.h"

#include "host/word/model/fragment.h"

#include <gtest/gtest.h>

namespace {

using namespace kivo_test;

TEST(FormattedText, CopiesTextAndCommentsWithoutTheClipboard) {
  WordEngineHarness word;
  host::word::Fragment users;
  users.text = u"the user's words";
  word.engine().session.clipboard = users;
  auto document = addDocument(word.application());
  wordCall(rangeOf(document, 0, 0), &Range::InsertAfter, Bstr(u"one two\r").get());
  auto comments = wordGet(document, &Document::get_Comments);
  Variant note = text(u"R:note");
  wordGet(comments, &Comments::Add, rangeOf(document, 0, 3).get(), &note);
  // "one" + mark + " two" + paragraph mark.
  auto source = rangeOf(document, 0, 4);
  auto target = rangeOf(document, 9, 9);
  wordCall(target, &Range::put_FormattedText, source.get());

  EXPECT_EQ(wordGet(target, &Range::get_Start), 9);
  EXPECT_EQ(wordGet(target, &Range::get_End), 13);
  ASSERT_EQ(wordGet(comments, &Comments::get_Count), 2);
  auto copy = wordGet(comments, &Comments::Item, LONG{2});
  EXPECT_EQ(wordGet(wordGet(copy, &Comment::get_Range), &Range::get_Text), u"R:note");
  EXPECT_EQ(wordGet(wordGet(copy, &Comment::get_Reference), &Range::get_Start), 12);
  EXPECT_EQ(wordGet(copy, &Comment::get_Initial),
            wordGet(wordGet(comments, &Comments::Item, LONG{1}), &Comment::get_Initial));
  ASSERT_TRUE(word.engine().session.clipboard.has_value());
  EXPECT_EQ(word.engine().session.clipboard->text, u"the user's words");

  // Into another document: the same text and a comment of its own there, the source and the
  // clipboard untouched.
  auto other = addDocument(word.application());
  auto into = rangeOf(other, 0, 0);
  wordCall(into, &Range::put_FormattedText, source.get());
  EXPECT_EQ(wordGet(into, &Range::get_End), 4);
  EXPECT_EQ(wordGet(rangeOf(other, 0, 5), &Range::get_Text), u"one\x05\r");
  auto otherComments = wordGet(other, &Document::get_Comments);
  ASSERT_EQ(wordGet(otherComments, &Comments::get_Count), 1);
  EXPECT_EQ(wordGet(wordGet(wordGet(otherComments, &Comments::Item, LONG{1}), &Comment::get_Range),
                    &Range::get_Text),
            u"R:note");
  EXPECT_EQ(wordGet(comments, &Comments::get_Count), 2);
  EXPECT_EQ(word.engine().session.clipboard->text, u"the user's words");
}

} // namespace
