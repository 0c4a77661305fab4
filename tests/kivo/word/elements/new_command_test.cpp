// New commands inserted at the user's selection by the element body, read back after a save.
#include "host/ui/message_box_script.h"
#include "host/word/interfaces/word_calls.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/capi/word_api_tables.h"
#include "kivo/word/elements/element_fixture.h"
#include "kivo/word/services/word_edit_bracket.h"
#include "support/scoped_env.h"

namespace kivo_test {
namespace {

using namespace host::word::automation;

// Checks where building a KivWordGenericKivoElement from a command's text puts its markers, and
// what happens to the selected text. A test selects a range, runs the constructor, then reads
// positions, fonts and comments back through the automation calls. The selection is shared by the
// test, the constructor and the read helpers, so it is set before an insertion and again for what
// is read next. A marker fills one character position and has a comment with the command's text,
// so an insertion shifts later offsets by its markers as well as by its placeholder.
class NewCommand : public ElementTest {
protected:
  void SetUp() override {
    ElementTest::SetUp();
    // Positions in the tests count from this text: "Dear " is 0 to 4, "reader" 5 to 10, the comma
    // 11 and the closing paragraph mark 12.
    buildTemplate({{nullptr, "Dear reader,"}});
  }

  // Reads the font through the selection, so a call moves it and a later insertion must select its
  // own place again.
  static long fontOf(long start, long end, HRESULT (Font::*member)(LONG *)) {
    select(start, end);
    return wordGet(getSelectionFont(), member);
  }
};

TEST_F(NewCommand, DisplayGetsItsBluePlaceholderAndEnd) {
  select(5, 5);
  KivoStatus status;
  const KivWordGenericKivoElement field(status, "F:Files:FileSys:File::name:");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // START is at 5, the eleven characters of "<new field>" run from 6 up to 17, and END is at 17.
  EXPECT_EQ(shapeOf(field), (ElementShape{1, 5, 17, "F:Files:FileSys:File::name:"}));
  EXPECT_EQ(field.getGraphicState(), 0);
  select(5, 6);
  EXPECT_EQ(getSelectedCommentMark().str(), "[DISPLAY1]");
  select(17, 18);
  EXPECT_EQ(getSelectedCommentMark().str(), "[ENDDISP2]");
  EXPECT_EQ(getSelectedCommentText().str(), "F:Files:FileSys:File::name:");
  EXPECT_EQ(getDocumentRangeText(6, 17).str(), "<new field>");
  EXPECT_EQ(fontOf(6, 17, &Font::get_Color), 0xFF0000) << "the placeholder is blue";
  EXPECT_EQ(fontOf(6, 17, &Font::get_Hidden), 0);
  // 0xFF000000 is Word's automatic color, so the blue has not spread to the text in front.
  EXPECT_EQ(fontOf(0, 5, &Font::get_Color), static_cast<LONG>(0xFF000000))
      << "the text before stays as it was";

  saveAndReopen("with_field.docx");
  KivoStatus reread;
  // The element found from its START marker after the reload must match the one built before the
  // save.
  EXPECT_EQ(shapeOf(elementFromStartAt(reread, 5)), shapeOf(field));
  EXPECT_EQ(fontOf(6, 17, &Font::get_Color), 0xFF0000);
}

TEST_F(NewCommand, OpenIsItsOwnEnd) {
  select(12, 12);
  KivoStatus status;
  const KivWordGenericKivoElement open(status, "N:Files:FileSys:Folder:/data");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // 12 lies between the comma and the paragraph mark. Start and end are equal because this command
  // writes a single marker, which the comment count of 1 confirms.
  EXPECT_EQ(shapeOf(open), (ElementShape{0, 12, 12, "N:Files:FileSys:Folder:/data"}));
  EXPECT_EQ(wordGet(getActiveDocumentComments(), &Comments::get_Count), 1);
}

// For the other kinds a selection only says where the START marker goes; the wrapping edits
// add the END later.
TEST_F(NewCommand, InsertedAtTheSelectionStart) {
  select(5, 11);
  KivoStatus status;
  const KivWordGenericKivoElement open(status, "C:FileSys:Folder:/data");
  EXPECT_EQ(open.getStartPosition(), 5);
  EXPECT_EQ(getDocumentRangeText(0, 5).str(), "Dear ");
  // The word stays: the marker takes position 5 and pushes "reader" from 5..11 to 6..12.
  EXPECT_EQ(getDocumentRangeText(6, 12).str(), "reader");
}

// A DISPLAY takes the place of the selected text, as typing over it does, and its line goes on
// after its END marker. A closing paragraph mark stays, and a selection that holds a command's
// marker keeps it all: the field goes in at its start.
TEST_F(NewCommand, ADisplayTakesTheSelectedTextsPlace) {
  select(5, 11);
  KivoStatus status;
  const KivWordGenericKivoElement field(status, "X:Files:FileSys:File::size:");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(shapeOf(field), (ElementShape{1, 5, 17, "X:Files:FileSys:File::size:"}));
  EXPECT_EQ(getDocumentRangeText(0, 5).str(), "Dear ");
  EXPECT_EQ(getDocumentRangeText(6, 17).str(), "<new field>");
  // Six letters went out and thirteen positions came in (two markers, eleven characters), so the
  // comma moves from 11 to 18 and the paragraph mark to 19.
  EXPECT_EQ(getDocumentRangeText(18, 20).str(), ",\r");

  // Both the comma and the paragraph mark are selected. The comma is replaced; the mark ends up at
  // 31, behind the END at 30.
  select(18, 20);
  const KivWordGenericKivoElement beforeMark(status, "F:Files:FileSys:File::name:");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(beforeMark.getStartPosition(), 18);
  EXPECT_EQ(getDocumentRangeText(19, 30).str(), "<new field>");
  EXPECT_EQ(getDocumentRangeText(31, 32).str(), "\r");

  // The range holds both fields, so nothing is removed. The third field fills 0 to 12, "Dear "
  // starts at 13, and three fields with two markers apiece make 6 comments.
  select(0, 31);
  const KivWordGenericKivoElement overCommands(status, "F:Files:FileSys:File::name:");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(overCommands.getStartPosition(), 0);
  EXPECT_EQ(getDocumentRangeText(13, 18).str(), "Dear ");
  EXPECT_EQ(wordGet(getActiveDocumentComments(), &Comments::get_Count), 6);
}

TEST_F(NewCommand, TextThatNamesNoCommandIsRefused) {
  select(5, 5);
  KivoStatus status;
  const KivWordGenericKivoElement unknown(status, "Z:whatever");
  EXPECT_EQ(status.getCode(), 35);
  EXPECT_TRUE(unknown.isNull());
  // A marker left behind by the refused command would show in this count.
  EXPECT_EQ(wordGet(getActiveDocumentComments(), &Comments::get_Count), 0);
}

TEST_F(NewCommand, DebugAreaDocwordShowsWhereTheCommandWent) {
  const ScopedEnv registry{"KIVO_REGISTRY",
                           folder_
                               .write("registry.ini",
                                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\CORVANE SOFTWARE\\KIVOWORD]\n"
                                      "DebugArea=sz:DOCWORD\n")
                               .string()};
  host::ui::ResetMessageBoxes();
  select(5, 5);
  KivoStatus status;
  const KivWordGenericKivoElement open(status, "C:FileSys:Folder:/data");
  std::vector<std::string> shown;
  for (const host::ui::ShownMessageBox &box : host::ui::ShownMessageBoxes()) {
    shown.push_back(box.text);
  }
  // Stops the test before end() - 4 could point ahead of the first element. Boxes shown earlier
  // than the last four do not matter.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(shown.end() - 4, shown.end()),
            (std::vector<std::string>{"myElementStartPos: 5", "Current Position: 5",
                                      "Annotation Ref: [OPEN1]",
                                      "Annotation Text: C:FileSys:Folder:/data"}));
}

// "Intro¶" then a row of the cells "full" (6..9, its mark at 10) and "" (its mark at 11).
TEST_F(ElementTest, NewFieldsInTableCells) {
  buildTemplate({{nullptr, "Intro\rfull\t\rEnd"}});
  select(6, 12);
  wordTextToTable(1);
  // With 12 points as the starting size, the 10 points found later in the empty cell must come
  // from the insertion.
  ASSERT_EQ(wordGet(getSelectionFont(), &Font::get_Size), 12.0f);
  select(11, 11);
  KivoStatus status;
  const KivWordGenericKivoElement empty(status, "F:Files:FileSys:File::name:");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(shapeOf(empty), (ElementShape{1, 11, 23, "F:Files:FileSys:File::name:"}));
  select(12, 23);
  EXPECT_EQ(wordGet(getSelectionFont(), &Font::get_Size), 10.0f)
      << "an empty cell's command is in 10 points";

  select(8, 8);
  const KivWordGenericKivoElement inText(status, "X:Files:FileSys:File::size:");
  EXPECT_EQ(inText.getStartPosition(), 8) << "a cell with text keeps the insertion point";
  select(9, 20);
  EXPECT_EQ(wordGet(getSelectionFont(), &Font::get_Size), 12.0f);

  // The whole cell selected, its mark with it: the DISPLAY takes the cell's text, the cell stays.
  buildTemplate({{nullptr, "Intro\rfull\t\rEnd"}});
  select(6, 12);
  wordTextToTable(1);
  // The range takes in the cell's mark at 10. Afterwards the field fills 6 to 18 and the mark
  // stands at 19, one position that reads as two characters.
  select(6, 11);
  const KivWordGenericKivoElement wholeCell(status, "F:Files:FileSys:File::name:");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(wholeCell.getStartPosition(), 6);
  EXPECT_EQ(getDocumentRangeText(7, 18).str(), "<new field>");
  EXPECT_EQ(getDocumentRangeText(19, 20).str(), "\r\a") << "the cell holds the field only";
}

TEST_F(NewCommand, InsideAnOuterEditTheUsersSelectionCounts) {
  select(5, 5);
  beginWordEdit();
  // Moves the selection after the edit has begun. The command still lands at 5, the place selected
  // when the outer edit opened.
  select(0, 0);
  KivoStatus status;
  const KivWordGenericKivoElement open(status, "C:FileSys:Folder:/data");
  endWordEdit(0, 0);
  EXPECT_EQ(open.getStartPosition(), 5);
}

} // namespace
} // namespace kivo_test
