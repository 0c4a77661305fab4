// The editors and dialogs as the add-in's commands reach them: the exported entry points run on
// real documents with the scripted user, inside their Word edit brackets. The user's clipboard
// holds text of the user's own and keeps it through every dialog and editor (the generator alone
// copies regions through it).
#include "host/ui/message_box_script.h"
#include "host/word/model/fragment.h"
#include "kivo/edit/command_editors.h"
#include "kivo/edit/edit_fixture.h"
#include "kivo/edit/generate_dialog.h"
#include "kivo/edit/watched_progress.h"
#include "kivo/generation/editor_command_mode.h"
#include "kivo/generation/generation_services.h"
#include "kivo/generation/linked_report_fixture.h"
#include "kivo/shell/entry_points.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/word_window_lock.h"

#include <filesystem>

namespace kivo_test {
namespace {

using namespace host::ui;
namespace fs = std::filesystem;
using Ids = std::vector<unsigned>;

class EntryFlows : public ScriptedTest<LinkedReportTest> {
protected:
  void SetUp() override {
    ScriptedTest<LinkedReportTest>::SetUp();
    holdUsersWords();
  }
  void TearDown() override {
    expectUsersWords();
    EXPECT_EQ(isWordWindowLocked(), 0) << "Word is free after every command";
    EXPECT_EQ(editorCommandMode(), kEditorIdle);
    ScriptedTest<LinkedReportTest>::TearDown();
  }
  void holdUsersWords() {
    host::word::Fragment words;
    words.text = u"the user's words";
    engine().session.clipboard = words;
  }
  void expectUsersWords() {
    ASSERT_TRUE(engine().session.clipboard.has_value());
    EXPECT_EQ(engine().session.clipboard->text, u"the user's words");
  }
  std::string text() const { return rendered(*activeModel()); }
  // A new document of the template in place of the active one.
  void fresh(const std::vector<Piece> &pieces) {
    if (engine().active())
      closeActiveDocument(0);
    makeTemplate("Fresh.docx", pieces);
  }
};

// Stand-ins for the command editors, which come later: each notes its name with the editing
// mode while it runs; OPEN and DISPLAY type their name where the real ones write markers, the
// block commands leave the selection as it is.
class AddingFlows : public EntryFlows {
protected:
  void SetUp() override {
    EntryFlows::SetUp();
    KivoCommandEditors editors;
    editors.editOpen = [this](int, CWnd *) { return edit("OPEN", true); };
    editors.editDisplay = [this](CWnd *) { return edit("DISPLAY", true); };
    editors.editRepeat = [this](CWnd *) { return edit("REPEAT"); };
    editors.editLimit = [this](CWnd *) { return edit("LIMIT"); };
    editors.insertAlternative = [this](int alternative) {
      return edit(alternative == 1 ? "OMIT" : "OTHERWISE");
    };
    installCommandEditors(editors);
  }
  bool edit(const std::string &name, bool types = false) {
    ran.push_back(name + " mode " + std::to_string(editorCommandMode()));
    if (confirmed && types)
      insertTextAtSelection(name, -1);
    return confirmed;
  }

  bool confirmed = true;
  std::vector<std::string> ran;
};

TEST_F(AddingFlows, EveryChooserResultThroughTheCommand) {
  struct Case {
    const char *script;
    const char *editor; // nullptr: none ran
    const char *confirmed; // the text after a confirmed editor
  };
  // A confirmed OPEN or DISPLAY ends its paragraph; a block command gets a paragraph mark one
  // character (two for REPEAT, whose MASTER adds one) after the insertion point.
  const Case cases[] = {
      {"click 1", "DISPLAY", "abDISPLAY|cd"},
      {"click 1649\nclick 1", "OPEN", "abOPEN|cd"},
      {"click 1203\nclick 1", "REPEAT", "abcd|"},
      {"click 1652\nclick 1", "LIMIT", "abc|d"},
      {"click 1653\nclick 1", "OMIT", "abc|d"},
      {"click 1654\nclick 1", "OTHERWISE", "abc|d"},
      {"click 1652\nclick 2", nullptr, "abcd"},
      {"close", nullptr, "abcd"},
  };
  for (const Case &row : cases) {
    for (const bool yes : {true, false}) {
      SCOPED_TRACE(std::string(row.script) + (yes ? " confirmed" : " cancelled"));
      confirmed = yes;
      ran.clear();
      user_->captions.clear();
      user_->wordLocked.clear();
      fresh({{nullptr, "abcd"}});
      KivoStatus status;
      setCursor(status, 2);
      script(row.script);
      EXPECT_EQ(AddKivoCommand(), 1);
      // The chooser, titled, opens over a frozen Word; the editor runs in the adding mode.
      EXPECT_EQ(user_->captions, std::vector<std::string>{loadString(kMsgAddCommandTitle).str()});
      EXPECT_EQ(user_->wordLocked, std::vector<int>{1});
      if (row.editor == nullptr) {
        EXPECT_TRUE(ran.empty());
      } else {
        EXPECT_EQ(ran, std::vector<std::string>{std::string(row.editor) + " mode 0"});
      }
      // Nothing is left behind by a cancelled editor, the temporary blank included.
      EXPECT_EQ(text(), yes ? row.confirmed : "abcd");
    }
  }
  EXPECT_TRUE(shownMessageIds().empty());
}

// Without the editors the command fails as an unexpected error, and the document is as before.
TEST_F(EntryFlows, AnEditorThatCannotRunLeavesNoBlankBehind) {
  fresh({{nullptr, "abcd"}});
  for (const char *choice : {"click 1203\nclick 1", "click 1652\nclick 1", "click 1653\nclick 1",
                             "click 1"}) {
    KivoStatus status;
    setCursor(status, 2);
    script(std::string(choice) + "\nanswer OK");
    EXPECT_EQ(AddKivoCommand(), 0) << choice;
    EXPECT_EQ(text(), "abcd") << choice;
  }
  EXPECT_EQ(shownMessageIds(), (Ids{56020, 56020, 56020, 56020}));
}

TEST_F(EntryFlows, DeleteRemovesWhatTheConfirmationSays) {
  // The template's elements: the OPEN, the MASTER with its REPEAT and the DISPLAY inside, and a
  // LIMIT after them.
  const auto pick = [this](int which) {
    const std::vector<KivoElement> top = children(wholeDocument());
    if (which == 0)
      return top[0];
    const KivoElement repeat = children(top[1]).back();
    if (which == 1)
      return repeat;
    if (which == 2)
      return children(repeat).front();
    return top[2];
  };
  static constexpr const char *kWhole =
      "Files: [OPEN][MASTER][REPEAT]- [DISPLAY]x[ENDDISP];[ENDREP][ENDMAST] [LIMIT]big[ENDLIM] end.";
  struct Case {
    int element; // 0 OPEN, 1 REPEAT, 2 DISPLAY, 3 LIMIT
    const char *script;
    KivoMessageId question;
    const char *after;
  };
  const Case cases[] = {
      {0, "click 1", kMsgDeleteOpenQuestion,
       "Files: [MASTER][REPEAT]- [DISPLAY]x[ENDDISP];[ENDREP][ENDMAST] [LIMIT]big[ENDLIM] end."},
      {0, "click 2", kMsgDeleteOpenQuestion, kWhole},
      {2, "click 1", kMsgDeleteDisplayQuestion,
       "Files: [OPEN][MASTER][REPEAT]- ;[ENDREP][ENDMAST] [LIMIT]big[ENDLIM] end."},
      // A REPEAT goes with its MASTER: they are one command.
      {1, "click 1", kMsgDeleteRepeatQuestion,
       "Files: [OPEN]- [DISPLAY]x[ENDDISP]; [LIMIT]big[ENDLIM] end."},
      {1, "click 1662\nclick 1", kMsgDeleteRepeatQuestion, "Files: [OPEN] [LIMIT]big[ENDLIM] end."},
      {3, "close", kMsgDeleteLimitQuestion, kWhole},
      {3, "click 1662\nclick 1", kMsgDeleteLimitQuestion,
       "Files: [OPEN][MASTER][REPEAT]- [DISPLAY]x[ENDDISP];[ENDREP][ENDMAST]  end."},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.script);
    fresh({{nullptr, "Files: "},
                                 {"OPEN", open()},
                                 {"MASTER", kFilesMaster},
                                 {"REPEAT", kFiles},
                                 {nullptr, "- "},
                                 {"DISPLAY", kFileText},
                                 {nullptr, "x"},
                                 {"ENDDISP", kFileText},
                                 {nullptr, ";"},
                                 {"ENDREP", kFiles},
                                 {"ENDMAST", kFilesMaster},
                                 {nullptr, " "},
                                 {"LIMIT", kAll},
                                 {nullptr, "big"},
                                 {"ENDLIM", kAll},
                                 {nullptr, " end."}});
    placeInside(pick(row.element));
    user_->captions.clear();
    user_->wordLocked.clear();
    script(row.script);
    EXPECT_EQ(DeleteKivoCommand(), 1);
    // The confirmation, titled with its question, opens over a frozen Word.
    EXPECT_EQ(user_->captions, std::vector<std::string>{loadString(row.question).str()});
    EXPECT_EQ(user_->wordLocked, std::vector<int>{1});
    EXPECT_EQ(text(), row.after);
  }
  EXPECT_TRUE(shownMessageIds().empty());
}

TEST_F(EntryFlows, GenerateDocRunsTheGeneratorOrTheProcessAsChosen) {
  WatchedProgress::Reports reports;
  int cancelAt = 0;
  installProgressFactory(
      [&reports, &cancelAt] { return std::make_unique<WatchedProgress>(reports, cancelAt); });
  makeFilesTemplate("Plan.docx", kFileText);
  const fs::path copy = folder_.path() / "PlanPrev.docx";
  // Cancel in the dialog runs nothing; Cancel in the progress window stops the generation.
  script("tick 1640\nclick 2");
  EXPECT_EQ(GenerateDoc(), 1);
  EXPECT_TRUE(reports.empty());
  // The cancel, before the report was made, is told in a box.
  cancelAt = 2;
  script("click 1\nanswer OK");
  EXPECT_EQ(GenerateDoc(), 1);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(user_->captions, std::vector<std::string>(2, KivoGenerateController::kTitle));

  reports.clear();
  cancelAt = 0;
  script("click 1");
  EXPECT_EQ(GenerateDoc(), 1);
  EXPECT_TRUE(fs::exists(copy));
  EXPECT_NE(text().find("[LINK]- [DISPLAY]alpha[ENDDISP];[ENDLINK]"), std::string::npos) << text();
  ASSERT_FALSE(reports.empty());
  int last = 0;
  for (const auto &[shown, position] : reports) {
    EXPECT_FALSE(shown.empty());
    EXPECT_GE(position, last) << shown;
    EXPECT_LE(position, 100) << shown;
    last = position;
  }
  // The first option checks the report against its data in place of a generation.
  reports.clear();
  holdUsersWords();
  script("tick 1638\nclick 1\nanswer OK");
  EXPECT_EQ(GenerateDoc(), 1);
  EXPECT_TRUE(reports.empty()) << "no generator ran";
  EXPECT_EQ(shownMessageIds(), (Ids{kMsgCancelledBeforeReport, kMsgProcessDone}));
}

TEST_F(EntryFlows, EditKivoLinkWritesTheEntryChosen) {
  generateInPlace();
  holdUsersWords();
  placeInside(copies()[0]);
  const std::string was = "[LINK:" + shortLink("data/a.txt") + "]- [DISPLAY:";
  ASSERT_NE(rendered(*activeModel(), true).find(was), std::string::npos);
  script("choose 1689 #1\nclick 1");
  EXPECT_EQ(EditKivoLink(), 1);
  const std::string after = rendered(*activeModel(), true);
  EXPECT_EQ(after.find(was), std::string::npos) << after;
  EXPECT_NE(after.find("[LINK:" + shortLink("data/b.txt") + "]- [DISPLAY:" + kFileText + "]alpha"),
            std::string::npos)
      << after;
  EXPECT_EQ(user_->captions, std::vector<std::string>{loadString(kMsgEditLinkTitle).str()});
  EXPECT_TRUE(shownMessageIds().empty());
}

TEST_F(EntryFlows, AdjustKivoLinksRenamesByItsListsAndShowsTheLinkReport) {
  generateInPlace();
  holdUsersWords();
  folder_.write("old.txt", folderPath("data") + "\n");
  folder_.write("new.txt", "/elsewhere\n");
  script("tick 1690\ntick 1691\nset 1692 \"" + folderPath("old.txt") + "\"\nset 1693 \"" +
         folderPath("new.txt") + "\"\nclick 1\nanswer OK");
  EXPECT_EQ(AdjustKivoLinks(), 1);
  EXPECT_EQ(user_->captions, std::vector<std::string>{loadString(kMsgAdjustLinksTitle).str()});
  EXPECT_EQ(shownMessageIds(), Ids{kMsgLinksAdjusted});
  const auto plan = [this] { return rendered(documentNamed("Plan.docx")->model(), true); };
  const std::string after = plan();
  EXPECT_NE(after.find("Filename=" + escaped("/elsewhere/a.txt")), std::string::npos) << after;
  EXPECT_EQ(outputLines(loadString(kMsgLinkReportTitle, folderPath("Plan.docx")).str()).size(), 4U)
      << "the link report is in front";
  // Lists that cannot be read: the failure with its code, and the links stay.
  script("tick 1690\nset 1692 \"" + folderPath("missing.txt") + "\"\nset 1693 \"" +
         folderPath("new.txt") + "\"\nclick 1\nanswer OK");
  EXPECT_EQ(AdjustKivoLinks(), 1);
  const auto &boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 2U);
  EXPECT_EQ(boxes[1].text.find(loadString(kMsgLinkAdjustFailed,
                                          loadString(kMsgFileNotOpened, folderPath("missing.txt")))
                                   .str()),
            0U)
      << boxes[1].text;
  EXPECT_EQ(plan(), after);
}

} // namespace
} // namespace kivo_test
