// Edits at the selection through the running Word: copying with a comment mark, hiding marks,
// stepping between comments, hyperlinks, pasting a picture and indenting lists.
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/bookmarks_facade.h"
#include "kivo/word/automation/comment_positions_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/fonts_facade.h"
#include "kivo/word/automation/marked_document.h"
#include "kivo/word/automation/pictures_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"

#include "host/com/com_error.h"
#include "host/word/automation/automation_test_support.h"
#include "support/temp_dir.h"

using namespace host::word::automation;

namespace kivo_test {
namespace {

ComPtr<Selection> wordSelection() { return wordGet(wordApplication, &Application::get_Selection); }

class ThreeMarks : public MarkedDocument {
protected:
  static long commentCount() { return wordGet(getActiveDocumentComments(), &Comments::get_Count); }
  // Moves the selection onto the character asked about. Checks of where an operation left the
  // selection must therefore come before the first call.
  static bool hiddenAt(long position) {
    setSelectionBounds(position, position + 1);
    return isSelectionHidden() != 0;
  }
};

// A mark at the start of the selection gets a blank in front of it for the copy, and the flag
// reports this. The document and the selection must look untouched afterwards, and the pasted text
// shows what reached the clipboard.
TEST_F(ThreeMarks, CopyTakesABlankBeforeAMarkThatStartsTheSelection) {
  struct Case {
    const char *what;
    long start, end;
    int flag;
    const char *pasted; // as shown with hidden text and marks
    long commentsPasted;
  };
  // The mark reads as the character 5. The literals are split after \x05 because B is a
  // hexadecimal digit and would otherwise be read as part of the escape. In the first row, 6 to 11
  // holds the mark and "Beta", and the paste has one blank more.
  const Case cases[] = {
      {"starts at a mark", 6, 11, 1,
       " \x05"
       "Beta",
       1},
      {"holds a mark after its start", 4, 8, 0,
       "a \x05"
       "B",
       1},
      {"holds no mark", 0, 5, 0, "Alpha", 0},
  };
  const std::string before = getDocumentRangeText(0, storyEnd()).str();
  for (const Case &row : cases) {
    const long comments = commentCount();
    // Position before the closing paragraph mark, where the copy is pasted. After the paste, the
    // text from here to the new end is exactly what was copied.
    const long end = storyEnd() - 1;
    setSelectionBounds(row.start, row.end);
    // Neither 0 nor 1, so the call must write the flag in both cases.
    int flag = -1;
    copySelectionWithCommentMark(flag);
    EXPECT_EQ(flag, row.flag) << row.what;
    EXPECT_EQ(currentSelectionStart(), row.start) << row.what;
    EXPECT_EQ(currentSelectionEnd(), row.end) << row.what;
    EXPECT_EQ(getDocumentRangeText(0, end + 1).str(), before) << row.what << ": blank taken out";

    setSelectionBounds(end, end);
    wordCall(wordSelection(), &Selection::Paste);
    EXPECT_EQ(getDocumentRangeText(end, storyEnd() - 1).str(), row.pasted) << row.what;
    EXPECT_EQ(commentCount(), comments + row.commentsPasted) << row.what;
    // Takes the pasted text out again, so the next row finds the same text and the comparison with
    // "before" still holds.
    setSelectionBounds(end, storyEnd() - 1);
    deleteAtSelection(1, 1);
  }
}

TEST_F(ThreeMarks, MarksInARangeAreHiddenAndTheInsertionPointEndsBeforeTheLast) {
  // The end is exclusive, so 13 just takes in the mark at 12. The insertion point is checked first
  // because hiddenAt moves the selection.
  hideCommentMarksInRange(0, 13);
  EXPECT_EQ(currentSelectionStart(), 12);
  EXPECT_EQ(currentSelectionEnd(), 12);
  EXPECT_TRUE(hiddenAt(6));
  EXPECT_TRUE(hiddenAt(12));
  EXPECT_FALSE(hiddenAt(19)) << "outside the range";
  EXPECT_FALSE(hiddenAt(5)) << "the text beside a mark";
  EXPECT_FALSE(hiddenAt(7));

  // The mark at 19 is the next one behind this empty range; it must stay visible, so the search
  // may not run on past the range.
  hideCommentMarksInRange(13, 13);
  EXPECT_FALSE(hiddenAt(19)) << "an empty range holds no mark";
}

TEST_F(ThreeMarks, AllMarksTakeTheirStylesFontAndAreHidden) {
  setSelectionBounds(12, 13);
  // Bold set by hand on the middle mark must be gone afterwards, which shows that the mark goes
  // back to its style's font and is not merely hidden.
  wordCall(wordGet(wordSelection(), &Selection::get_Font), &Font::put_Bold, LONG{-1});
  hideCommentMarks();
  for (long mark : {6, 12, 19}) {
    EXPECT_TRUE(hiddenAt(mark)) << mark;
    // Reads the font of the mark that hiddenAt has just selected, so this line must follow that
    // call.
    EXPECT_EQ(wordGet(wordGet(wordSelection(), &Selection::get_Font), &Font::get_Bold), 0) << mark;
  }
  EXPECT_FALSE(hiddenAt(13));
}

TEST_F(ThreeMarks, SteppingBetweenComments) {
  struct Case {
    long at, next, previous;
  };
  // On a mark, the next comment is the following one and the previous one is the mark itself.
  // Without a comment that way, the insertion point is left one character to the right.
  const Case cases[] = {{0, 6, 1}, {6, 12, 6}, {9, 12, 6}, {12, 19, 12}, {20, 21, 19}};
  for (const Case &row : cases) {
    setSelectionBounds(row.at, row.at);
    goToNextComment();
    EXPECT_EQ(currentSelectionStart(), row.next) << "next from " << row.at;
    // The step forward has moved the selection, so the step back needs its starting point set
    // again.
    setSelectionBounds(row.at, row.at);
    goToPreviousComment();
    EXPECT_EQ(currentSelectionStart(), row.previous) << "previous from " << row.at;
  }
}

TEST_F(WordFacadeTest, HyperlinkTakesTheSubAddressFirst) {
  appendText("see the error");
  setSelectionBounds(8, 13);
  // The first argument is the place inside the target and the second is the target file. Swapping
  // them would still create a link, so both properties are read back.
  addHyperlink("ErrorMark", "errors.htm");
  ComPtr<Hyperlinks> links = wordGet(activeWordDocument(), &Document::get_Hyperlinks);
  ASSERT_EQ(wordGet(links, &Hyperlinks::get_Count), 1);
  Variant first = number(1);
  ComPtr<Hyperlink> link = wordGet(links, &Hyperlinks::Item, &first);
  EXPECT_EQ(utf8FromUtf16(wordGet(link, &Hyperlink::get_SubAddress)), "ErrorMark");
  EXPECT_EQ(utf8FromUtf16(wordGet(link, &Hyperlink::get_Address)), "errors.htm");
  EXPECT_EQ(utf8FromUtf16(wordGet(wordGet(link, &Hyperlink::get_Range), &Range::get_Text)),
            "error");
  // The link wraps the word without altering the text that is read: neither the address nor the
  // sub-address appears in it.
  EXPECT_EQ(getDocumentRangeText(0, storyEnd()).str(), "see the error\r");
}

class CopiedPicture : public WordFacadeTest {
protected:
  void SetUp() override {
    WordFacadeTest::SetUp();
    type("x");
    writePng(folder_.path() / "dot.png");
    insertPicture(picture(), 0, 1);
  }
  std::string picture() const { return (folder_.path() / "dot.png").string(); }
  static long pictures() {
    return wordGet(wordGet(activeWordDocument(), &Document::get_InlineShapes),
                   &InlineShapes::get_Count);
  }
  // Reading the source name through this object throws for a picture that is not linked, which the
  // embedding test uses as its proof.
  static ComPtr<LinkFormat> linkOf(LONG index) {
    return wordGet(wordGet(wordGet(activeWordDocument(), &Document::get_InlineShapes),
                           &InlineShapes::Item, index),
                   &InlineShape::get_LinkFormat);
  }
  TempDir folder_;
};

TEST_F(CopiedPicture, PastedAsAnEmbeddedPicture) {
  setSelectionBounds(1, 2);
  int flag = 0;
  copySelectionWithCommentMark(flag);
  setSelectionBounds(0, 0);
  pasteAsPicture();
  EXPECT_EQ(pictures(), 2);
  EXPECT_EQ(currentSelectionStart(), 1) << "the insertion point follows the picture";
  // A picture reads as the character 1, so the text shows the pasted one before the "x" and the
  // first one after it.
  EXPECT_EQ(getDocumentRangeText(0, storyEnd()).str(), "\x01x\x01\r");
}

TEST_F(CopiedPicture, TextOnTheClipboardIsNotPastedAsAPicture) {
  // The selection holds only the "x", so the clipboard has no picture. The paste must fail with a
  // COM error and the picture count must stay at 1.
  setSelectionBounds(0, 1);
  int flag = 0;
  copySelectionWithCommentMark(flag);
  setSelectionBounds(0, 0);
  EXPECT_THROW(pasteAsPicture(), host::com::ComError);
  EXPECT_EQ(pictures(), 1);
}

TEST_F(CopiedPicture, LinkedPictureIsEmbedded) {
  setSelectionBounds(0, 0);
  // Inserted at the start, the linked picture comes before the embedded one and so is the first of
  // the inline shapes.
  insertPicture(picture(), 1, 0);
  setSelectionBounds(0, storyEnd() - 1);
  ASSERT_NE(utf8FromUtf16(wordGet(linkOf(1), &LinkFormat::get_SourceFullName)), "");
  embedLinkedPicture();
  EXPECT_EQ(pictures(), 2);
  EXPECT_THROW((void)wordGet(linkOf(1), &LinkFormat::get_SourceFullName), host::com::ComError)
      << "no longer linked";
  // A linked picture hangs on a field. Embedding must remove that field while both pictures
  // remain.
  EXPECT_EQ(wordGet(wordGet(activeWordDocument(), &Document::get_Fields), &Fields::get_Count), 0);
}

class NumberedList : public WordFacadeTest {
protected:
  // Two numbered paragraphs, the second one hidden.
  void SetUp() override {
    WordFacadeTest::SetUp();
    type("one\rtwo");
    host::word::ParagraphFormatChange numbered;
    numbered.numbering = 1;
    numbered.listLevel = 1;
    // The numbering is set straight on the document model over the whole story, so both paragraphs
    // start at level 1.
    model().setParagraphFormat({0, storyEnd()}, numbered);
    // "two" lies at 4 to 7, after "one" and its paragraph mark.
    setSelectionBounds(4, 7);
    setSelectionHidden(1);
  }
  host::word::Document &model() { return word_.engine().activeDocument().model(); }
  int levelAt(long position) { return model().paragraphFormatAt(position).listLevel; }
};

TEST_F(NumberedList, IndentKeepsHiddenTextHiddenAndVisibleTextVisible) {
  struct Case {
    const char *what;
    long start, end;
    bool hidden;
  };
  // Each row must raise its own paragraph from level 1 to 2. Had the first row also indented the
  // second paragraph, the second row would find level 3.
  const Case cases[] = {{"visible paragraph", 1, 2, false}, {"hidden paragraph", 5, 6, true}};
  for (const Case &row : cases) {
    setSelectionBounds(row.start, row.end);
    indentListAtSelection();
    EXPECT_EQ(levelAt(row.start), 2) << row.what;
    EXPECT_EQ(currentSelectionStart(), row.start) << row.what;
    EXPECT_EQ(currentSelectionEnd(), row.end) << row.what;
    EXPECT_EQ(isSelectionHidden() != 0, row.hidden) << row.what;
  }
}

TEST_F(NumberedList, NumbersRemovedFromTheSelectedParagraphsOnly) {
  // An insertion point is enough to choose the second paragraph; position 1 lies in the first one,
  // which must keep its number.
  setSelectionBounds(5, 5);
  removeListNumbers();
  EXPECT_EQ(model().paragraphFormatAt(5).numbering, 0);
  EXPECT_EQ(model().paragraphFormatAt(1).numbering, 1);
}

} // namespace
} // namespace kivo_test
