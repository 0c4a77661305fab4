// The selection through the COM surface, in the sequences the add-in runs: inserting a marker
// comment behind two COMMENTS fields, rewriting a comment in the comments pane, field codes; a
// table's heading rows and borders set through it, as the person's history of edits keeps them.
#include "automation_test_support.h"
#include "host/word/automation/word_engine.h"
#include "support/temp_dir.h"
#include "support/word_engine_harness.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace kivo_test;

// Runs the add-in's editing sequences through the Selection object and checks the document, the
// view and the undo history afterwards. Each test starts from a new document into which "Dear
// customer," and a paragraph mark have been typed: the text fills 0 to 13, the typed mark is at 14
// and the document's final mark at 15. The positions in the tests rest on that text. The selection
// is a single object shared by the whole test, so a step works on whatever the step before left
// selected.
class SelectionSession : public ::testing::Test {
protected:
  SelectionSession() {
    document = addDocument(word.application());
    selection = wordGet(word.application(), &Application::get_Selection);
    wordCall(selection, &Selection::TypeText, Bstr(u"Dear customer,\r").get());
  }
  // Moves the selection by its Start and End properties. The positions count in the story that
  // holds the selection at that moment, which matters once the comments pane is open.
  void select(LONG start, LONG end) {
    wordCall(selection, &Selection::put_Start, start);
    wordCall(selection, &Selection::put_End, end);
  }

  // Declared first because the document and the selection come from it: it is built before them
  // and destroyed after they are released.
  WordEngineHarness word;
  ComPtr<Document> document;
  ComPtr<Selection> selection;
};

// Position 5 is behind "Dear ". The fields serve as temporary anchors: the comment is put on the
// first one, then both are deleted and only the comment's mark stays in the text.
TEST_F(SelectionSession, MarkerCommentGoesBehindTwoAnchorFieldsThatAreThenDeleted) {
  wordCall(word.application(), &Application::put_UserInitials, Bstr(u"DISPLAY").get());
  select(5, 5);
  Variant end = number(wdCollapseEnd);
  wordCall(selection, &Selection::Collapse, &end);
  // Read before anything is inserted, so that the mark can later be given the size of the text at
  // this place.
  const FLOAT size = wordGet(wordGet(selection, &Selection::get_Font), &Font::get_Size);

  auto fields = wordGet(selection, &Selection::get_Fields);
  Variant comments = number(wdFieldComments);
  Variant none = missing();
  auto first = wordGet(fields, &Fields::Add, wordGet(selection, &Selection::get_Range).get(),
                       &comments, &none, &none);
  auto second = wordGet(fields, &Fields::Add, wordGet(selection, &Selection::get_Range).get(),
                        &comments, &none, &none);
  // Selecting the field makes it the range the comment is attached to. With the field deleted, the
  // comment's scope shrinks to nothing, as the equal start and end below show.
  wordCall(first, &Field::Select);
  Variant commentText = text(u"Customer.Name");
  auto comment = wordGet(wordGet(selection, &Selection::get_Comments), &Comments::Add,
                         wordGet(selection, &Selection::get_Range).get(), &commentText);
  wordCall(first, &Field::Delete);
  wordCall(second, &Field::Delete);
  // Selects the mark itself, so the font changes that follow fall on that one character.
  wordCall(wordGet(comment, &Comment::get_Reference), &Range::Select);
  auto font = wordGet(selection, &Selection::get_Font);
  wordCall(font, &Font::put_Size, size);
  wordCall(font, &Font::put_Hidden, 1);
  wordCall(selection, &Selection::Collapse, &end);
  // The selection is now an insertion point behind the hidden mark. Hidden is turned off here so
  // that text typed next does not take it over from the mark.
  wordCall(wordGet(selection, &Selection::get_Font), &Font::put_Hidden, 0);

  auto all = wordGet(document, &Document::get_Comments);
  ASSERT_EQ(wordGet(all, &Comments::get_Count), 1);
  auto only = wordGet(all, &Comments::Item, 1);
  EXPECT_EQ(wordGet(only, &Comment::get_Initial), u"DISPLAY");
  // Both fields are gone again, so the mark stands where the insertion point was at the start.
  EXPECT_EQ(wordGet(wordGet(only, &Comment::get_Reference), &Range::get_Start), 5);
  auto scope = wordGet(only, &Comment::get_Scope);
  EXPECT_EQ(wordGet(scope, &Range::get_Start), wordGet(scope, &Range::get_End));
  EXPECT_EQ(wordGet(wordGet(document, &Document::get_Fields), &Fields::get_Count), 0);
  // Hidden was set with 1 but reads back as -1, the automation value for true.
  EXPECT_EQ(
      wordGet(wordGet(wordGet(only, &Comment::get_Reference), &Range::get_Font), &Font::get_Hidden),
      -1);
  // The mark fills 5 to 6, and collapsing to its end left the selection at 6.
  EXPECT_EQ(wordGet(selection, &Selection::get_Start), 6);

  // The marker's mark reads as [keyword + index] through Index and Initial.
  select(5, 6);
  auto marked = wordGet(wordGet(selection, &Selection::get_Comments), &Comments::Item, 1);
  EXPECT_EQ(wordGet(marked, &Comment::get_Index), 1);
}

TEST_F(SelectionSession, CommentsPaneRewritesTheCommentAndClosesBackToTheMainStory) {
  auto comments = wordGet(document, &Document::get_Comments);
  Variant original = text(u"old text");
  auto comment = wordGet(comments, &Comments::Add, rangeOf(document, 0, 4).get(), &original);
  // A selection in the main text, different from the commented range, so that its return after the
  // pane closes can be recognized.
  select(2, 3);
  auto range = wordGet(comment, &Comment::get_Range);
  // These positions count within the comments story and not in the main text.
  const LONG start = wordGet(range, &Range::get_Start);
  const LONG end = wordGet(range, &Range::get_End);

  auto window = wordGet(word.application(), &Application::get_ActiveWindow);
  auto view = wordGet(window, &Window::get_View);
  // Opening the pane takes the selection into the comments story. Without this step the next
  // select would apply the same numbers to the main text and overwrite that.
  wordCall(view, &View::put_SplitSpecial, wdPaneComments);
  select(start, end);
  wordCall(selection, &Selection::put_Text, Bstr(u"new text").get());
  wordCall(wordGet(window, &Window::get_ActivePane), &Pane::Close);

  EXPECT_EQ(wordGet(view, &View::get_SplitSpecial), wdPaneNone);
  EXPECT_EQ(wordGet(wordGet(comment, &Comment::get_Range), &Range::get_Text), u"new text");
  // Closing the pane brings back the selection that was in the main text before the pane opened.
  EXPECT_EQ(wordGet(selection, &Selection::get_Start), 2);
  EXPECT_EQ(wordGet(selection, &Selection::get_End), 3);
}

TEST_F(SelectionSession, FieldCodesShowOnlyWhenTheViewAsksForThem) {
  select(0, 0);
  auto fields = wordGet(selection, &Selection::get_Fields);
  Variant empty = number(wdFieldEmpty);
  Variant code = text(u"SEQ Figure");
  Variant preserve(true);
  // An empty field type leaves it to the code text to decide: "SEQ Figure" makes a field of type
  // 12. Asking to preserve formatting appends \* MERGEFORMAT to the code.
  auto field = wordGet(fields, &Fields::Add, wordGet(selection, &Selection::get_Range).get(),
                       &empty, &code, &preserve);
  EXPECT_EQ(wordGet(field, &Field::get_Type), 12);
  EXPECT_EQ(wordGet(wordGet(field, &Field::get_Code), &Range::get_Text),
            u"SEQ Figure \\* MERGEFORMAT");
  auto all = wordGet(document, &Document::get_Content);
  // The sequence field's result is its first number, so the text starts with "1" ahead of "Dear".
  EXPECT_EQ(wordGet(all, &Range::get_Text).substr(0, 5), u"1Dear");

  auto view = wordGet(wordGet(document, &Document::get_ActiveWindow), &Window::get_View);
  wordCall(view, &View::put_ShowFieldCodes, VARIANT_TRUE);
  // The same range now reads as the code between \x13 and \x15: 1 + 25 + 1 characters, then the
  // "D", 28 in all. The literal is split because \x15D would be read as one longer hex escape.
  EXPECT_EQ(wordGet(all, &Range::get_Text).substr(0, 28), u"\x13SEQ Figure \\* MERGEFORMAT\x15"
                                                          u"D");

  // GoTo the next field selects it; Information tells table state outside tables.
  select(0, 0);
  Variant what = number(wdGoToField);
  Variant which = number(wdGoToNext);
  Variant count = number(1);
  Variant none = missing();
  wordGet(selection, &Selection::GoTo, &what, &which, &count, &none);
  // The field begins at position 0, so going to it leaves the start of the selection there.
  EXPECT_EQ(wordGet(selection, &Selection::get_Start), 0);
  Variant inTable = wordGet(selection, &Selection::Information, wdWithInTable);
  EXPECT_EQ(inTable.as(VT_I4).lVal, 0);
  Variant column = wordGet(selection, &Selection::Information, wdStartOfRangeColumnNumber);
  // Outside a table there is no column, which is answered with -1; the question about being in a
  // table gives 0.
  EXPECT_EQ(column.as(VT_I4).lVal, -1);
}

// A selected linked picture starts at its field's begin character, before the picture itself.
TEST_F(SelectionSession, BordersOfASelectedLinkedPictureAreThePictures) {
  kivo_test::TempDir folder;
  writePng(folder.path() / "dot.png");
  Variant link(true);
  Variant at(static_cast<IDispatch *>(rangeOf(document, 4, 4).get()));
  auto picture =
      wordGet(wordGet(document, &Document::get_InlineShapes), &InlineShapes::AddPicture,
              Bstr::fromUtf8((folder.path() / "dot.png").string()).get(), &link, &link, &at);
  // The linked picture is held by a field, the only one in this document, so selecting field 1
  // selects the picture together with its field characters.
  wordCall(wordGet(wordGet(document, &Document::get_Fields), &Fields::Item, 1), &Field::Select);
  wordCall(wordGet(selection, &Selection::get_Borders), &Borders::put_OutsideLineStyle, 1);
  // Set through the selection and read through the picture, which shows that both reach the same
  // borders.
  EXPECT_EQ(wordGet(wordGet(picture, &InlineShape::get_Borders), &Borders::get_OutsideLineStyle),
            1);

  // The picture went in at 4, so 0 to 2 holds plain text, for which the selection's borders give
  // an error.
  select(0, 2); // text only
  EXPECT_THROW(wordGet(selection, &Selection::get_Borders), host::com::ComError);
}

TEST_F(SelectionSession, FontsOfALanguageGiveTheSelectionThatLanguage) {
  // Gives the engine a language for this font: 1041 is Japanese, while the text starts out as
  // 1033, US English.
  word.engine().fontLanguages[u"MS Mincho"] = 1041;
  select(0, 4);
  auto font = wordGet(selection, &Selection::get_Font);
  EXPECT_EQ(wordGet(selection, &Selection::get_LanguageID), 1033);
  wordCall(font, &Font::put_Name, Bstr(u"Arial").get());
  // No language was registered here for Arial, and the text keeps the one it had.
  EXPECT_EQ(wordGet(selection, &Selection::get_LanguageID), 1033);
  wordCall(font, &Font::put_Name, Bstr(u"MS Mincho").get());
  EXPECT_EQ(wordGet(selection, &Selection::get_LanguageID), 1041);
  // Character 3 has the new font and language, 4 and 5 still the old ones. A mixed range answers
  // wdUndefined for the language and an empty font name.
  select(3, 6);
  EXPECT_EQ(wordGet(selection, &Selection::get_LanguageID), wdUndefined);
  EXPECT_EQ(wordGet(wordGet(selection, &Selection::get_Font), &Font::get_Name), u"");
}

TEST_F(SelectionSession, EndOfFindsTheEndOfTheUnitHoldingTheRange) {
  wordCall(selection, &Selection::TypeText, Bstr(u"Second line").get());
  struct Case {
    LONG unit;
    LONG at;
    LONG end;
  };
  // "Dear customer,\rSecond line\r"
  const Case cases[] = {{wdStory, 0, 27}, {wdParagraph, 2, 15}, {wdWord, 0, 5}, {wdLine, 16, 27}};
  for (const Case &c : cases) {
    auto range = rangeOf(document, c.at, c.at);
    Variant unit = number(c.unit);
    // Extending moves only the end, so the start must still be where the range was placed.
    Variant extend = number(wdExtend);
    wordGet(range, &Range::EndOf, &unit, &extend);
    EXPECT_EQ(wordGet(range, &Range::get_Start), c.at) << c.unit;
    EXPECT_EQ(wordGet(range, &Range::get_End), c.end) << c.unit;
  }
}

// A table's heading rows set through the object model inside a step are taken back and brought
// again; its borders set outside every step stay through the Undo of a later step whose copy
// is the whole story (typing just before the table).
TEST_F(SelectionSession, TablePropertiesSetThroughTheObjectModelAreKeptByTheHistory) {
  host::word::automation::OpenDocument &open = word.engine().activeDocument();
  host::word::Document &model = open.model();
  // Ten characters typed at 15, ahead of the final mark, fill 15 to 25; the comma then splits them
  // into the two cells of one row.
  model.insertText(15, u"left,right");
  (void)model.convertTextToTable({15, 25}, u',');
  // Wraps an edit in one undo step. Changes made outside it are not recorded as a step of their
  // own.
  auto step = [&](const std::function<void()> &edit) {
    open.history.begin(model, {0, 0}, u"Edit", false);
    edit();
    open.history.end(model, {0, 0});
  };
  auto table = [&] {
    return wordGet(wordGet(document, &Document::get_Tables), &Tables::Item, LONG{1});
  };
  // Looks the table up in the model on each call, so it reads the table in place after an undo or
  // redo and keeps no reference across them.
  auto heading = [&] { return model.tables().front()->row(0).heading; };

  step([&] { wordCall(wordGet(table(), &Table::get_Rows), &Rows::put_HeadingFormat, LONG{-1}); });
  ASSERT_TRUE(heading());
  ASSERT_TRUE(open.history.undo(model));
  EXPECT_FALSE(heading());
  ASSERT_TRUE(open.history.redo(model));
  EXPECT_TRUE(heading());

  wordCall(wordGet(table(), &Table::get_Borders), &Borders::put_OutsideLineStyle, LONG{1});
  // Position 4 lies before the table, so this step itself does not touch the table's properties.
  step([&] { model.insertText(4, u"x"); });
  ASSERT_TRUE(open.history.undo(model));
  EXPECT_EQ(model.rawText({0, 14}), u"Dear customer,");
  // The border was set after the heading step and before this one. Undoing the typing must take
  // back the "x" alone and bring back neither the old border nor the old heading state.
  EXPECT_EQ(model.tables().front()->properties.borders[0].lineStyle, 1);
  EXPECT_TRUE(heading());
}

} // namespace
