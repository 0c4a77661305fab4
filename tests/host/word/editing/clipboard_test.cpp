// Copy and Paste of rich fragments within and across documents, and PasteSpecial of a picture.
#include "editing_fixture.h"

#include "host/word/editing/clipboard.h"
#include "host/word/editing/editing_error.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word;
using word_test::Editing;

// A region "AB{5} CD{5}|" with two comments, then "tail".
struct Source : Editing {
  // The second comment's scope is counted in the text as the first one left it. The mark of
  // "first" goes in at 2, right behind its scope, so "CD" moves from 3..5 to 4..6 and gets its own
  // mark at 6. The paragraph ends at 7 and "tail" takes 8..12, which are the positions the tests
  // below select by.
  Source() : Editing(u"AB CD\rtail") {
    doc.addComment({0, 2}, u"first", u"REPEAT");
    doc.addComment({4, 6}, u"second", u"ENDREP");
    EXPECT_EQ(text(), "AB{5} CD{5}|tail|");
  }
};

TEST(Clipboard, RegionWithTwoCommentsPastedIntoAnotherDocument) {
  Source source;
  // The range ends at 8 to take in the paragraph mark at 7, so the paste brings a whole paragraph
  // and "xy" starts the next one.
  source.sel.setRange(0, 8);
  copySelection(source.sel);

  // The target shares the engine's session, as a second document of the same Word would.
  Document target;
  target.insertText(0, u"xy");
  // The existing comment sits on "y" with its mark at 2. The eight units pasted at 0 must push the
  // scope to 9..10 and the mark to 10.
  target.addComment({1, 2}, u"existing", u"OLD");
  Selection targetSelection(target, source.session);
  targetSelection.setRange(0, 0);
  pasteAtSelection(targetSelection);

  EXPECT_EQ(word_test::visible(target.rawText({0, target.length()})), "AB{5} CD{5}|xy{5}|");
  EXPECT_EQ(targetSelection.range(), (TextRange{8, 8}));
  ASSERT_EQ(target.commentCount(), 3u);
  // Comments are expected in the order of their marks, not of their creation: the pasted ones come
  // first and "OLD" moves from index 1 to 3.
  struct Expected {
    const char16_t *initials;
    const char16_t *text;
    Position mark;
    TextRange scope;
  } expected[] = {{u"REPEAT", u"first", 2, {0, 2}},
                  {u"ENDREP", u"second", 6, {4, 6}},
                  {u"OLD", u"existing", 10, {9, 10}}};
  for (std::size_t i = 0; i < 3; ++i) {
    const Comment &comment = target.commentByIndex(i + 1);
    EXPECT_EQ(target.commentIndex(comment), i + 1);
    EXPECT_EQ(comment.initials, expected[i].initials);
    EXPECT_EQ(target.commentText(comment), expected[i].text);
    EXPECT_EQ(target.commentMark(comment), expected[i].mark);
    EXPECT_EQ(target.commentScope(comment), expected[i].scope);
  }
  EXPECT_EQ(source.doc.commentCount(), 2u); // the source is untouched
  EXPECT_EQ(word_test::brokenInvariant(target), "");
}

TEST(Clipboard, PasteReplacesTheSelectionWithinTheSameDocument) {
  Source s;
  // The range reaches 3, past the mark at 2, so the comment is copied along with the text it is
  // on.
  s.sel.setRange(0, 3);
  copySelection(s.sel);  // "AB{5}"
  s.sel.setRange(8, 12); // "tail"
  pasteAtSelection(s.sel);
  EXPECT_EQ(s.text(), "AB{5} CD{5}|AB{5}|");
  EXPECT_EQ(s.doc.commentCount(), 3u);
  // The copy of "first" lies behind both originals, so it is the third comment. The selection
  // collapses after the three pasted units, 8 + 3 = 11.
  EXPECT_EQ(s.doc.commentText(s.doc.commentByIndex(3)), u"first");
  EXPECT_EQ(s.range(), (TextRange{11, 11}));
  // The clipboard stays for another paste.
  pasteAtSelection(s.sel);
  EXPECT_EQ(s.doc.commentCount(), 4u);
}

TEST(Clipboard, NothingToCopyOrPaste) {
  Editing e(u"abc");
  EXPECT_THROW(pasteAtSelection(e.sel), EditingError);
  e.sel.setRange(1, 1);
  EXPECT_THROW(copySelection(e.sel), EditingError);
  // Text is on the clipboard from here on, so the refusals below are about the requested format
  // and not about an empty clipboard.
  e.sel.setRange(0, 2);
  copySelection(e.sel);
  EXPECT_THROW(pasteSpecialAtSelection(e.sel, paste_data::MetafilePicture), EditingError);
  EXPECT_THROW(pasteSpecialAtSelection(e.sel, 2), EditingError);
}

TEST(Clipboard, WhileAnotherProgramHoldsItNothingIsCopiedOrPasted) {
  Editing e(u"abc");
  e.sel.setRange(0, 1);
  copySelection(e.sel);
  bool held = true;
  // The callback captures the flag by reference, so changing `held` later is enough to release the
  // clipboard.
  e.session.clipboardHeld = [&] { return held; };
  // The refused copy covers "bc", other text than the "a" already copied, so the last paste shows
  // which of the two the clipboard holds.
  e.sel.setRange(1, 3);
  EXPECT_THROW(copySelection(e.sel), EditingError);
  e.sel.setRange(3, 3);
  EXPECT_THROW(pasteAtSelection(e.sel), EditingError);
  EXPECT_EQ(e.text(), "abc|");

  held = false;
  pasteAtSelection(e.sel);
  EXPECT_EQ(e.text(), "abca|") << "the clipboard kept what was copied before";
}

TEST(Clipboard, PasteSpecialOfAPicture) {
  Editing source(u"ab");
  PictureData picture;
  // Three arbitrary bytes are enough here: the test only compares them after the paste.
  picture.bytes =
      std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
  picture.contentType = "image/png";
  picture.width = picture.naturalWidth = 20;
  picture.height = picture.naturalHeight = 10;
  source.doc.insertPicture(1, picture);
  source.sel.setRange(1, 2);
  copySelection(source.sel);

  Editing target(u"xyz");
  // Each fixture has a session of its own, so the clipboard has to be handed over for the target
  // to see the copy.
  target.session.clipboard = source.session.clipboard;
  target.sel.setRange(1, 2); // "y" goes
  pasteSpecialAtSelection(target.sel, paste_data::MetafilePicture);
  EXPECT_EQ(target.text(), "x{1}z|");
  ASSERT_EQ(target.doc.pictureCount(), 1u);
  const PictureData &pasted = target.doc.pictureByIndex(1).data;
  // The contents are compared, not the pointers, so the test holds whether or not the paste shares
  // the byte vector.
  EXPECT_EQ(*pasted.bytes, *picture.bytes);
  EXPECT_EQ(pasted.width, 20);
  EXPECT_TRUE(pasted.linkedFile.empty());
  EXPECT_EQ(target.range(), (TextRange{2, 2}));
}

} // namespace
