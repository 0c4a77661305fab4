// Comments marked one before the other at one point, as the add-in writes a MASTER marker before
// the REPEAT marker it encloses: once saved, each empty scope stands before its own mark, so
// every reader sees the comments in the order of their marks.
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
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
  ASSERT_EQ(original.commentScope(original.commentByIndex(2)), (TextRange{0, 0}))
      << "the REPEAT scope stayed where it was made";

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

} // namespace
