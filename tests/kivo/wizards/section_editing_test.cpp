// The Section Wizard's document editing on real templates: commands written from stored forms,
// added, changed and deleted through the editors, and moved; after each the wizard's marker
// list agrees with the markers read again from the document, and the user's clipboard keeps
// what the user put there.
#include "host/word/model/fragment.h"
#include "kivo/edit/command_editors.h"
#include "kivo/generation/editor_command_mode.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/wizards/command_descriptions.h"
#include "kivo/wizards/section_command_tree.h"
#include "kivo/wizards/wizard_fixture.h"

namespace kivo_test {
namespace {

using host::ui::CWnd;

constexpr const char *kMore = "R:More:FileSys:File:Dir:FileSys:Directory:N=Contents:";

class SectionEditing : public WizardTest {
protected:
  void SetUp() override {
    WizardTest::SetUp();
    host::word::Fragment words;
    words.text = u"the user's words";
    engine().session.clipboard = words;
    installStandInEditors();
  }
  // Runs after every test of the fixture, so cancelled and failed edits too must leave the
  // clipboard text alone and the editor mode back at idle.
  void TearDown() override {
    ASSERT_TRUE(engine().session.clipboard.has_value());
    EXPECT_EQ(engine().session.clipboard->text, u"the user's words");
    EXPECT_EQ(editorCommandMode(), kEditorIdle);
    WizardTest::TearDown();
  }

  // The loop body is empty because scanNext does the work and returns false at the end. Afterwards
  // node 0 is the OPEN, 1 the REPEAT, 2 the DISPLAY inside it, 3 the LIMIT and 6 the last DISPLAY;
  // the tables below rely on these indexes.
  void loadFolderTemplate() {
    makeFolderTemplate();
    tree.load();
    ASSERT_TRUE(tree.beginScan());
    while (tree.scanNext()) {
    }
  }
  // The index counts the nodes as they stand now and is not checked against their number. An edit
  // that adds or removes a node changes which marker an index yields.
  KivoMarker *nodeMarker(std::size_t index) const {
    return std::next(tree.nodes().begin(), static_cast<long>(index))->get()->marker;
  }
  // The wizard's list agrees with the document read again, and with its saved file.
  void expectListAgrees(const std::string &savedAs) {
    // Taken as plain text first, so both comparisons use the same snapshot of the wizard's own
    // list. The second reading covers what reached the saved file, the first only the open
    // document.
    const Lines kept = markerLines(*tree.markerList());
    EXPECT_EQ(kept, markerLines(*readMarkers()));
    EXPECT_EQ(kept, reopenedMarkerLines(savedAs));
  }
  // Markers appear in square brackets and a paragraph end as a bar: "Title\r" is shown as
  // "Title|".
  std::string shown() const { return rendered(*activeModel(), true); }

  KivoSectionCommandTree tree;
};

TEST_F(SectionEditing, CommandsWrittenFromStoredForms) {
  struct Case {
    const char *stored;
    int kind;
    // Index of the node whose marker is handed over as the command to go behind.
    std::size_t reference;
    int containerOpen;
    std::string written; // what the document shows around the new command
  };
  const std::string files = kFiles;
  // One stored REPEAT form yields four markers, because a MASTER pair is written around the REPEAT
  // pair. kMore + 1 skips the leading R, so "R:More:..." gives the MASTER text "M:More:...". The
  // last row, with its container open, checks only the start of what is written.
  const Case cases[] = {
      {"C:Other:FileSys:Directory:", kNodeOpen, 0, 0, "[OPEN:C:Other:FileSys:Directory:]|"},
      {kFileText, kNodeDisplay, 2, 0,
       "Text: [DISPLAY:" + std::string(kFileText) + "]<Files.Text>[ENDDISP:" + kFileText +
           "] |"},
      {kMore, kNodeRepeat, 0, 0,
       "[MASTER:M" + std::string(kMore + 1) + "][REPEAT:" + kMore + "]More [ENDREP:" + kMore +
           "][ENDMAST:M" + std::string(kMore + 1) + "]|"},
      {kFileText, kNodeDisplay, 1, 1, "Text: [DISPLAY:" + std::string(kFileText) + "]"},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.stored);
    loadFolderTemplate();
    KivoCommandNode *made =
        tree.insertStoredCommand(nodeMarker(row.reference), row.containerOpen, row.stored, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, row.kind);
    EXPECT_STREQ(made->marker->getText(), row.stored);
    // Searched for rather than compared whole, since the rest of the template surrounds the new
    // command.
    EXPECT_NE(shown().find(row.written), std::string::npos) << shown();
    expectListAgrees("Written.docx");
    closeActiveDocument(0);
  }
}

// A DISPLAY of a picture gets the placeholder picture, at the size the DISPLAY editor proposes
// in Word's measurement unit, between its two markers, and no description.
TEST_F(SectionEditing, APictureDisplayGetsThePlaceholderAtTheProposedSize) {
  struct Case {
    int unit;
    double width; // points
    double height;
  };
  // The proposal is 6 by 4 in each unit, but the picture is measured in points: inches give 432 by
  // 288, centimetres about 170.08 by 113.39, and points stay 6 by 4.
  const Case cases[] = {{0, 6 * 72.0, 4 * 72.0},
                        {1, 6 * 28.346457, 4 * 28.346457},
                        {3, 6.0, 4.0}};
  const char *graphic = "F:Files:FileSys:File::Graphic:GAA:";
  for (const Case &row : cases) {
    SCOPED_TRACE(row.unit);
    engine().options.measurementUnit = row.unit;
    loadFolderTemplate();
    KivoCommandNode *made = tree.insertStoredCommand(nodeMarker(2), 0, graphic, 1);
    ASSERT_NE(made, nullptr);
    // The placeholder is a linked picture: its field shows the picture.
    const std::string text = shown();
    const std::size_t at = text.find(std::string("Graphic: [DISPLAY:") + graphic + "]{<INCLUDEPICTURE ");
    ASSERT_NE(at, std::string::npos) << text;
    // Both searches start at the DISPLAY. They stop at the same offset only if the end of the
    // first field is followed directly by the ENDDISP, so a description or stray text between them
    // fails the test.
    EXPECT_EQ(text.find(std::string("=#>}[ENDDISP:") + graphic + "] |", at),
              text.find("=#>}", at))
        << text;
    const host::word::Document &model = *activeModel();
    const host::word::Picture *picture = nullptr;
    // Stops at the first position that holds a picture; the pointer stays null if the document has
    // none, which the assertion catches before the size is read.
    for (host::word::Position at = 0; at < model.length() && !picture; ++at)
      picture = model.pictureAt(at);
    ASSERT_NE(picture, nullptr);
    EXPECT_NEAR(picture->data.width, row.width, 0.01);
    EXPECT_NEAR(picture->data.height, row.height, 0.01);
    expectListAgrees("Picture.docx");
    closeActiveDocument(0);
  }
  // The loop leaves the unit at 3, so it is put back to the first row's value.
  engine().options.measurementUnit = 0;
}

// Without a command to go behind, a command goes one character on from Word's cursor, and the
// markers behind it still follow.
TEST_F(SectionEditing, ACommandWrittenWithoutAReferenceKeepsTheListInStep) {
  for (const char *form : {"C:Other:FileSys:Directory:", kMore, kFileText}) {
    SCOPED_TRACE(form);
    loadFolderTemplate();
    KivoStatus status;
    // The cursor must be set after the template is loaded and before the insertion, which gets a
    // null reference and so has nothing else to place the command by.
    setCursor(status, nodeMarker(5)->getPosition() + 1);
    KivoCommandNode *made = tree.insertStoredCommand(nullptr, 0, form, 0);
    ASSERT_NE(made, nullptr);
    expectListAgrees("Unplaced.docx");
    closeActiveDocument(0);
  }
}

// A first OPEN goes on a line of its own in front of the caret's paragraph, which it leaves
// whole, wherever in the paragraph the caret stands.
TEST_F(SectionEditing, AFirstOpenTakesALineBeforeTheCaretsParagraph) {
  struct Case {
    const char *text;
    int caret;
    std::string shown;
  };
  const std::string open = "[OPEN:C:Other:FileSys:Directory:]";
  // Carets count characters from the start of the document. "Title\r" takes 0 to 5, so 6 is the
  // first character of the second paragraph, 14 lies inside it and 17 is its paragraph mark; all
  // three must give the same result.
  const Case cases[] = {
      {"Files report\r", 0, open + "|Files report|"},
      {"\xC3\x89lan\r", 0, open + "|\xC3\x89lan|"},
      {"A list\r", 0, open + "|A list|"},
      {"Hello world of files\r", 8, open + "|Hello world of files|"},
      {"Title\rHello world\r", 14, "Title|" + open + "|Hello world|"},
      {"Title\rHello world\r", 6, "Title|" + open + "|Hello world|"},
      {"Title\rHello world\r", 17, "Title|" + open + "|Hello world|"},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(std::string(row.text) + " at " + std::to_string(row.caret));
    // A piece with a null marker name is plain text, so the template holds no command before the
    // OPEN is written.
    makeTemplate("Words.docx", {{nullptr, row.text}});
    KivoStatus status;
    setCursor(status, row.caret);
    tree.load();
    KivoCommandNode *made = tree.insertStoredCommand(nullptr, 0, "C:Other:FileSys:Directory:", 0);
    ASSERT_NE(made, nullptr);
    // Only the beginning is compared, which still fixes the OPEN's place because the expected text
    // starts at the first character of the document.
    EXPECT_EQ(shown().substr(0, row.shown.size()), row.shown) << shown();
    expectListAgrees("Words.docx");
    closeActiveDocument(0);
  }
}

TEST_F(SectionEditing, OnlyOpenDisplayAndRepeatFormsAreWritten) {
  loadFolderTemplate();
  const std::string before = shown();
  for (const char *form : {kAll, "L:FileSys:x", "no command"})
    EXPECT_EQ(tree.insertStoredCommand(nodeMarker(0), 0, form, 0), nullptr) << form;
  // One comparison after the loop covers all three refused forms, as a write by one of them would
  // still be there.
  EXPECT_EQ(shown(), before);
}

TEST_F(SectionEditing, CommandsAddedThroughTheEditors) {
  struct Case {
    int kind;
    std::size_t reference;
    int nodeKind;
    const char *text;
  };
  const Case cases[] = {
      {kNodeOpen, 0, kNodeOpen, "C:Other:FileSys:Directory:"},
      {kNodeDisplay, 2, kNodeDisplay, kFileText},
      {kNodeLimit, 2, kNodeLimit, kAll},
      {kNodeRepeat, 6, kNodeRepeat, kFiles},
      {kNodeOmit, 1, kNodeOmit, kOmitText},
      {kNodeOtherwise, 1, kNodeOtherwise, kOtherwiseText},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.text);
    // The recorded modes add up from row to row, and the check below wants exactly one entry, so
    // each row starts with an empty list.
    editorModes.clear();
    loadFolderTemplate();
    KivoCommandNode *made = tree.insertCommand(nodeMarker(row.reference), 0, row.kind);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, row.nodeKind);
    EXPECT_STREQ(made->marker->getText(), row.text);
    EXPECT_EQ(editorModes, std::vector<int>{kEditorAddsCommand});
    expectListAgrees("Added.docx");
    closeActiveDocument(0);
  }
}

TEST_F(SectionEditing, ACancelledEditorAddsNothing) {
  KivoCommandEditors editors = commandEditors();
  // Only the LIMIT's editor is replaced, by one that reports a cancel; the others stay as
  // installed.
  editors.editLimit = [](CWnd *) { return false; };
  installCommandEditors(editors);
  loadFolderTemplate();
  const std::string before = shown();
  EXPECT_EQ(tree.insertCommand(nodeMarker(2), 0, kNodeLimit), nullptr);
  EXPECT_EQ(shown(), before);
  EXPECT_EQ(markerLines(*tree.markerList()), markerLines(*readMarkers()));
}

TEST_F(SectionEditing, AChangedCommandKeepsTheListInStep) {
  loadFolderTemplate();
  KivoMarker *name = nodeMarker(2);
  ASSERT_TRUE(tree.changeCommand(name, 0));
  EXPECT_EQ(editorModes, std::vector<int>{kEditorModifiesCommand});
  EXPECT_STREQ(name->getText(), kFileText);
  // START and END must both take the new text, otherwise the pair would no longer match when read
  // again.
  EXPECT_STREQ(name->getPartner()->getText(), kFileText);
  // A shift of zero would mean the edit moved nothing, and the list check below would say little
  // about the markers behind it.
  EXPECT_NE(tree.editor().shift, 0);
  expectListAgrees("Changed.docx");
}

TEST_F(SectionEditing, DeletedCommands) {
  struct Case {
    const char *name;
    std::size_t node;
    const char *script;
    int answer;
  };
  // The two REPEAT rows differ in their script: the extra click before the confirming one takes
  // the region along and turns the answer from 0 to 1.
  const Case cases[] = {
      {"a DISPLAY", 2, "click 1", 0},
      {"the REPEAT's markers", 1, "click 1", 0},
      {"the REPEAT with its region", 1, "click 1662\nclick 1", 1},
      {"the LIMIT's markers", 3, "click 1", 0},
      {"an OPEN", 0, "click 1", 0},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.name);
    loadFolderTemplate();
    script(row.script);
    // No row expects -2, so a call that left the answer unset would be noticed.
    int answer = -2;
    ASSERT_TRUE(tree.removeCommand(nodeMarker(row.node), answer));
    EXPECT_EQ(answer, row.answer);
    expectListAgrees("Deleted.docx");
    for (const auto &node : tree.nodes())
      EXPECT_NE(node->marker, nullptr);
    closeActiveDocument(0);
  }
}

TEST_F(SectionEditing, TheRepeatsMarkersGoAndTheRegionMovesBack) {
  loadFolderTemplate();
  const int inside = nodeMarker(2)->getPosition();
  const int behind = nodeMarker(6)->getPosition();
  script("click 1");
  int answer = -1;
  ASSERT_TRUE(tree.removeCommand(nodeMarker(1), answer));
  // The MASTER and REPEAT starts in front of the inner DISPLAY took one position each, hence 2.
  // With the REPEAT's node gone, that DISPLAY has moved from index 2 to 1.
  EXPECT_EQ(nodeMarker(1)->getPosition(), inside - 2);
  // The last DISPLAY also had the ENDREP and ENDMAST in front of it, so it moves back by 4.
  EXPECT_EQ(tree.nodes().back()->marker->getPosition(), behind - 4);
}

TEST_F(SectionEditing, ACancelledDeleteLeavesTheDocument) {
  loadFolderTemplate();
  const std::string before = shown();
  script("click 2");
  // Starts at 0, an answer that a successful delete can give, so the -1 must come from the
  // cancelled call.
  int answer = 0;
  EXPECT_FALSE(tree.removeCommand(nodeMarker(3), answer));
  EXPECT_EQ(answer, -1);
  EXPECT_EQ(shown(), before);
}

TEST_F(SectionEditing, MovedCommands) {
  struct Case {
    const char *name;
    std::size_t dragged;
    std::size_t target;
    int below;
  };
  // A below of 1 puts the command behind the target and 0 in front of it. Rows go both down and up
  // the document, since the markers between the two places shift in opposite directions.
  const Case cases[] = {
      {"the OPEN below the REPEAT (down)", 0, 1, 1},
      {"the last DISPLAY above the OPEN, to the head", 6, 0, 0},
      {"the LIMIT above the DISPLAY (up)", 3, 2, 0},
      {"the last DISPLAY below the OPEN (up)", 6, 0, 1},
      {"the REPEAT above the last DISPLAY (down)", 1, 6, 0},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.name);
    loadFolderTemplate();
    KivoMarker *dragged = nodeMarker(row.dragged);
    const std::string text = dragged->getText();
    ASSERT_TRUE(tree.moveCommand(dragged, nodeMarker(row.target), row.below));
    expectListAgrees("Moved.docx");
    // Holds for one row only, the last DISPLAY moved above the OPEN: its marker must now be the
    // head of the list, where reset puts the cursor.
    if (row.target == 0 && !row.below) {
      tree.markerList()->reset();
      EXPECT_EQ(tree.markerList()->current().getText(), text);
    }
    closeActiveDocument(0);
  }
}

// A list out of step with the document (a marker where no text is): the move fails and says
// so, the document stays as it was, and the tree is read again from the document.
TEST_F(SectionEditing, AMoveThatFailsRebuildsTheTreeFromTheDocument) {
  loadFolderTemplate();
  const std::string before = shown();
  // Changes the wizard's list only; the document still has the marker in its old place.
  nodeMarker(0)->setPosition(-5);
  EXPECT_FALSE(tree.moveCommand(nodeMarker(0), nodeMarker(6), 1));
  EXPECT_EQ(shown(), before);
  // Seven is the node count of the untouched template, so the rebuilt tree has neither lost nor
  // doubled a command.
  EXPECT_EQ(tree.nodes().size(), 7U);
  EXPECT_EQ(markerLines(*tree.markerList()), markerLines(*readMarkers()));
}

} // namespace
} // namespace kivo_test
