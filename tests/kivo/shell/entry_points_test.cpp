// The add-in's exported commands on real documents in the engine: the checks that refuse a
// document with their message, the common handler, the command display, help, and the commands
// that find the command element at the selection.
#include "host/ui/message_box_script.h"
#include "host/ui/window_messages.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/editor_command_mode.h"
#include "kivo/shell/common_handler.h"
#include "kivo/shell/entry_points.h"
#include "kivo/shell/word_shell_fixture.h"
#include "kivo/wizards/section_wizard_list.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/marker_keywords.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using Ids = std::vector<unsigned>;

using EntryPointTest = WordShellTest;

// A document built from this holds no comments, which is what the rows that expect 40149 and the
// marker check behind 40157 rely on.
const std::vector<MarkedText> kPlainText{{"Just text, no commands."}};
// One lone OPEN between two runs of text, the least a document needs for the upgrade question and
// the command display to have something to work on.
const std::vector<MarkedText> kOneOpen{
    {"Head "}, {"C:FileSys:Folder:'/tmp'", kMarkerOpen}, {" tail"}};

TEST_F(EntryPointTest, GenerationChecksRefuseTheDocumentWithTheirMessage) {
  using Command = short (*)();
  // One command run against one state of the document. An empty list in shown means that the
  // command ends without any box, as GenerateBatch does for a saved document without comments.
  struct Row {
    const char *what;
    Command command;
    int document; // 0 never saved, 1 read-only, 2 saved without comments
    Ids shown;
  };
  // The same state gives the same message in all three commands, with two exceptions in state 2:
  // GenerateBatch accepts a document without comments, and GenerateSection shows 40180 before it
  // comes to 40149.
  const Row rows[] = {
      {"GenerateDoc", GenerateDoc, 0, {40152}},
      {"GenerateDoc", GenerateDoc, 1, {40151}},
      {"GenerateDoc", GenerateDoc, 2, {40149}},
      {"GenerateBatch", GenerateBatch, 0, {40152}},
      {"GenerateBatch", GenerateBatch, 1, {40151}},
      {"GenerateBatch", GenerateBatch, 2, {}},
      {"GenerateSection", GenerateSection, 0, {40152}},
      {"GenerateSection", GenerateSection, 1, {40151}},
      {"GenerateSection", GenerateSection, 2, {40180, 40149}},
  };
  // The file is made once and closed again. States 1 and 2 open it from disk, while state 0 makes
  // a fresh document without a name for each row.
  makeDocument(kPlainText, "Saved.docx");
  closeActiveDocument(0);
  for (const Row &row : rows) {
    // The list of boxes grows from call to call, so it must be emptied here or a row would also
    // see the messages of the rows before it.
    host::ui::ResetMessageBoxes();
    if (row.document == 0)
      makeDocument(kPlainText, "");
    else
      openDocument((folder_.path() / "Saved.docx").string(), row.document == 1 ? 1 : 0);
    // A refusal still returns 1, so the return value cannot tell it from success; the list of
    // messages does that.
    EXPECT_EQ(row.command(), 1) << row.what << " " << row.document;
    EXPECT_EQ(shownMessageIds(), row.shown) << row.what << " " << row.document;
    // The commands work on the active document, so each row closes its own before the next one
    // opens.
    closeActiveDocument(0);
  }
}

TEST_F(EntryPointTest, TheCommonHandlerShowsAStatusWithItsCodeAndAnythingElseAsAFailure) {
  // The handler returns 0 when the command ends by an exception, in contrast to the 1 of a command
  // that refuses a document itself.
  EXPECT_EQ(runCommand([]() -> short { throw KivoStatus(62, KivoString("The command failed.")); }),
            0);
  EXPECT_EQ(runCommand([]() -> short { throw std::runtime_error("lost"); }), 0);
  // An int is not derived from std::exception, so this case reaches the generic message only if
  // the handler catches everything, not just standard exceptions.
  EXPECT_EQ(runCommand([]() -> short { throw 7; }), 0);
  const std::vector<std::string> texts = shownTexts();
  ASSERT_EQ(texts.size(), 3u);
  // The box starts with the status message followed by a space, and the text of the code comes
  // somewhere after it.
  EXPECT_EQ(texts[0].find("The command failed. "), 0u) << texts[0];
  // The expected code text comes from a second status with the same number 62 but another message,
  // so the check also holds the code text to the number alone.
  EXPECT_NE(texts[0].find(KivoStatus(62, KivoString("x")).getCodeText().str()), std::string::npos)
      << texts[0];
  EXPECT_EQ(texts[1], loadString(kMsgGenericFailure).str());
  EXPECT_EQ(texts[2], loadString(kMsgGenericFailure).str());
  // The Section Wizard, installed as start-up installs it, refuses a document that is no
  // template.
  installSectionWizardList();
  // Drops the three boxes of the handler checks, so that the list below holds just what the wizard
  // shows.
  host::ui::ResetMessageBoxes();
  EXPECT_EQ(SectionWizard(), 1);
  EXPECT_EQ(shownMessageIds(), (Ids{40463}));
  // The About and Options dialogs and the Getting Started wizard open; with nobody there they
  // close again without a word.
  host::ui::ResetMessageBoxes();
  for (auto command : {AboutKivo, KivoOptions, GettingStarted})
    EXPECT_EQ(command(), 1);
  EXPECT_TRUE(shownMessageIds().empty());
}

TEST_F(EntryPointTest, UpgradeDocumentRunsTheUpgradeOnlyWhenTheUserSaysYes) {
  makeDocument(kOneOpen, "Open.docx");
  // The answer is registered before the command runs, because the box is answered inside the call.
  host::ui::ScriptAnswerForMessage(kMsgUpgradeQuestion, host::ui::IDNO);
  EXPECT_EQ(UpgradeDocument(), 1);
  // After No the question must be the single box: any second id here would mean that the upgrade
  // went on.
  EXPECT_EQ(shownMessageIds(), Ids{kMsgUpgradeQuestion});
  host::ui::ResetMessageBoxes();
  host::ui::ScriptAnswerForMessage(kMsgUpgradeQuestion, host::ui::IDYES);
  EXPECT_EQ(UpgradeDocument(), 1);
  // The upgrade may report on its own after Yes, so the test fixes just the first box and leaves
  // the rest open.
  const Ids shown = shownMessageIds();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), kMsgUpgradeQuestion);
  // The common handler turns a foreign exception into this message, so a count of zero shows that
  // the upgrade did not break off in that way.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), kMsgGenericFailure), 0);
}

TEST_F(EntryPointTest, TheCommandDisplayIsToggledAndSet) {
  makeDocument(kOneOpen, "Open.docx");
  // The display starts hidden. ShowCommands flips it on each call, while SetShowCommands puts it
  // into the given state whatever it was before.
  EXPECT_EQ(CommandsVisible(), 0);
  EXPECT_EQ(ShowCommands(), 1);
  EXPECT_EQ(CommandsVisible(), 1);
  // Setting the state that is already there changes nothing; a toggle would have hidden the
  // commands at this point.
  EXPECT_EQ(SetShowCommands(1), 1);
  EXPECT_EQ(CommandsVisible(), 1);
  EXPECT_EQ(ShowCommands(), 1);
  EXPECT_EQ(CommandsVisible(), 0);
  // Any value but 0 counts as on: 7 shows the commands, and CommandsVisible still answers 1, not
  // 7.
  EXPECT_EQ(SetShowCommands(7), 1);
  EXPECT_EQ(CommandsVisible(), 1);
  EXPECT_EQ(SetShowCommands(0), 1);
  EXPECT_EQ(CommandsVisible(), 0);
  EXPECT_TRUE(shownMessageIds().empty());
}

// The labels are a view: a saved document stays saved, a changed one changed.
TEST_F(EntryPointTest, ShowingTheCommandsLeavesTheDocumentAsSavedAsItWas) {
  makeDocument(kOneOpen, "Open.docx");
  auto &model = engine().activeDocument().model();
  for (const bool saved : {true, false}) {
    SCOPED_TRACE(saved);
    model.setSaved(saved);
    // Taken before the labels are written, so that the test can tell a real change of the text
    // from a command that did nothing.
    const auto revision = model.contentRevision();
    EXPECT_EQ(ShowCommands(), 1);
    // Without this check the saved flag would also stay as it was if no label had been written,
    // and the test would pass for nothing.
    ASSERT_NE(model.contentRevision(), revision) << "the labels were written";
    EXPECT_EQ(model.saved(), saved);
    // Hides the labels again, so the toggle at the top of the second pass shows them once more
    // instead of hiding them.
    EXPECT_EQ(SetShowCommands(0), 1);
    EXPECT_EQ(model.saved(), saved);
  }
}

// The help folder is read once per process: the test runs in a process of its own, whose home
// is this test's.
TEST_F(EntryPointTest, HelpOpensTheTopicsPage) {
  // In this style the child process starts the test program anew and runs the test from its
  // beginning, so no help folder read earlier in the parent is carried over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Failed expectations in the child do not reach the parent, so the child turns them into its
  // exit code: 0 when all held, 1 otherwise. Two help calls leave one opened file and one box,
  // because the unknown topic opens nothing.
  EXPECT_EXIT(
      {
        EXPECT_EQ(KivoHelp(), 1);
        // A name the topic map does not hold asks for topic 0, which the help does not know.
        EXPECT_EQ(KXEHelp("No such topic"), 1);
        EXPECT_EQ(openedFiles(), std::vector<std::string>{(home_ / "help/contents.html").string()});
        const std::vector<std::string> texts = shownTexts();
        EXPECT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts.empty() ? std::string::npos
                                : texts[0].find(loadString(kMsgHelpNoEntry).str()),
                  0u);
        std::exit(testing::Test::HasFailure() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(EntryPointTest, ExtendedHelpIsNotAvailable) {
  // Returns 0 although it shows its message, unlike the document commands, which return 1 after a
  // refusal.
  EXPECT_EQ(OnExtHelp(), 0);
  EXPECT_EQ(shownMessageIds(), Ids{40161});
}

TEST_F(EntryPointTest, ModifyAndDeleteInADocumentWithoutMarkersShowOnlyThatMessage) {
  makeDocument(kPlainText, "Plain.docx");
  EXPECT_EQ(ModifyKivoCommand(), 1);
  EXPECT_EQ(DeleteKivoCommand(), 1);
  // One box for each of the two commands, and no question about modifying or deleting before it.
  EXPECT_EQ(shownMessageIds(), (Ids{40157, 40157}));
  EXPECT_EQ(editorCommandMode(), kEditorIdle);
}

TEST_F(EntryPointTest, LinkCommandsAreNeitherChangedNorDeletedHere) {
  // The entry ending in 1 closes the pair, so the LINK encloses the word region and the document
  // holds two comments.
  const std::vector<MarkedText> linked{{"A "},
                                       {"L:FileSys:File:'/tmp/a'", kMarkerLink},
                                       {"region"},
                                       {"L:FileSys:File:'/tmp/a'", kMarkerLink, 1},
                                       {" end"}};
  const std::vector<int> marks = makeDocument(linked, "Linked.docx");
  std::string question = loadString(kMsgLinkedDocumentQuestion).str();
  // Both questions begin with the same text, so the answers are tied to the whole text of the box:
  // Yes for deleting, No for modifying.
  host::ui::ScriptAnswerForText(question + loadString(kMsgQuestionDeleteCommand).str() + " ?",
                                host::ui::IDYES);
  host::ui::ScriptAnswerForText(question + loadString(kMsgQuestionModifyCommand).str() + " ?",
                                host::ui::IDNO);
  // An empty selection inside the linked region is enough for the commands to find the LINK around
  // it.
  setSelectionRange(marks[0] + 2, marks[0] + 2);
  EXPECT_EQ(DeleteKivoCommand(), 1);
  // No on the question ends the command without a further message.
  EXPECT_EQ(ModifyKivoCommand(), 1);
  const std::vector<std::string> texts = shownTexts();
  // The boxes are the delete question, the refusal after its Yes, and the modify question, which
  // ends with No.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1], loadString(kMsgLinkNotEditedHere).str());
  // Both markers are still there, although the user agreed to the deletion.
  EXPECT_EQ(engine().activeDocument().model().commentCount(), 2u);
}

TEST_F(EntryPointTest, NoCommandIsAddedInsideADisplayField) {
  const std::vector<MarkedText> display{{"Name: "},
                                        {"F:FileSys:File:Name", kMarkerDisplay},
                                        {"value"},
                                        {"F:FileSys:File:Name", kMarkerDisplay, 1},
                                        {" end"}};
  const std::vector<int> marks = makeDocument(display, "Display.docx");
  // Puts the insertion point between the two DISPLAY markers, inside the word value.
  setSelectionRange(marks[0] + 3, marks[0] + 3);
  EXPECT_EQ(AddKivoCommand(), 1);
  EXPECT_EQ(shownMessageIds(), Ids{40178});
  // The refusal must also leave the editor mode idle, or a later command would find an edit still
  // under way.
  EXPECT_EQ(editorCommandMode(), kEditorIdle);
}

TEST_F(EntryPointTest, SelectingTheElementGrowsAnExtendedSelectionToTheNearestRepeat) {
  // A LIMIT inside a REPEAT inside a MASTER, followed by a LIMIT that stands alone. The first part
  // offers three enclosing pairs to choose from, the second offers no REPEAT at all.
  const std::vector<MarkedText> nested{{"Before "},
                                       {"M:x", kMarkerMaster},
                                       {"R:FileSys:Folder:Entries", kMarkerRepeat},
                                       {"row "},
                                       {"S:x", kMarkerLimit},
                                       {"inner text"},
                                       {"S:x", kMarkerLimit, 1},
                                       {"R:FileSys:Folder:Entries", kMarkerRepeat, 1},
                                       {"M:x", kMarkerMaster, 1},
                                       {" after "},
                                       {"S:y", kMarkerLimit},
                                       {"lonely"},
                                       {"S:y", kMarkerLimit, 1}};
  // The positions count markers and not text runs: 0 and 5 are the MASTER pair, 1 and 4 the
  // REPEAT, 2 and 3 the inner LIMIT, 6 and 7 the lone one.
  const std::vector<int> marks = makeDocument(nested, "Nested.docx");
  setSelectionRange(marks[2] + 2, marks[2] + 6);
  EXPECT_EQ(SelElement(), 1);
  // The selection passes over the LIMIT directly around it and stops at the REPEAT without going
  // on to the MASTER. Its end lies one past the closing marker, so both markers of the pair are
  // selected.
  EXPECT_EQ(currentSelectionStart(), marks[1]);
  EXPECT_EQ(currentSelectionEnd(), marks[4] + 1);
  EXPECT_TRUE(host::ui::SoundedBeeps().empty());
  // With no REPEAT above, the selection stays and a beep sounds.
  setSelectionRange(marks[6] + 2, marks[6] + 4);
  EXPECT_EQ(SelElement(), 1);
  EXPECT_EQ(currentSelectionStart(), marks[6] + 2);
  EXPECT_EQ(currentSelectionEnd(), marks[6] + 4);
  EXPECT_EQ(host::ui::SoundedBeeps().size(), 1u);
  EXPECT_TRUE(shownMessageIds().empty());
}

} // namespace
} // namespace kivo_test
