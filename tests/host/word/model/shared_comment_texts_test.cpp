// Comments share their authors and initials: a copy outlives the document it came from, and a
// comment renamed leaves the others that shared its initials as they were.
#include "host/word/model/document.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace host::word;

TEST(SharedCommentTexts, CopiesOutliveTheirDocumentAndRenamingTouchesOneComment) {
  Fragment copied;
  {
    auto source = std::make_unique<Document>();
    source->insertText(0, u"one two");
    source->addComment({0, 3}, u"a", u"REPEAT", u"Ann");
    source->addComment({4, 7}, u"b", u"REPEAT", u"Ann");
    copied = source->copy({0, source->length() - 1});
  }
  ASSERT_EQ(copied.comments.size(), 2u);
  EXPECT_EQ(copied.comments[1].initials, u"REPEAT");
  EXPECT_EQ(copied.comments[1].author, u"Ann");

  Document report;
  report.insertFragment(0, copied);
  report.insertFragment(0, copied);
  ASSERT_EQ(report.commentCount(), 4u);
  report.setCommentInitials(report.commentByIndex(2), u"LINK");
  const char16_t *expected[] = {u"REPEAT", u"LINK", u"REPEAT", u"REPEAT"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(report.commentByIndex(i + 1).initials, expected[i]) << i;
    EXPECT_EQ(report.commentByIndex(i + 1).author, u"Ann") << i;
  }
  const SharedText none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none, u"");
}

} // namespace
