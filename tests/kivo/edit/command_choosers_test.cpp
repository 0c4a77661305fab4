// The add and delete choosers, alone and through the launcher's add flows. The command editors
// come later, so the flows run over stand-in editors that write plain text where the real ones
// write markers: OPEN and DISPLAY insert their name, REPEAT wraps the selection in "<<" ">>"
// (two marks on each side, as a MASTER around a REPEAT), LIMIT, OMIT and OTHERWISE in "<" ">".
// Each leaves the wrapped text selected, as the editors leave the selection.
#include "host/ui/common_controls.h"
#include "kivo/edit/add_command_chooser.h"
#include "kivo/edit/command_editors.h"
#include "kivo/edit/command_launcher.h"
#include "kivo/edit/delete_command_chooser.h"
#include "kivo/edit/edit_fixture.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/document_map.h"

namespace kivo_test {
namespace {

using namespace host::ui;

class AddFlows : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    KivoCommandEditors editors;
    editors.editOpen = [this](int mode, CWnd *) { return insertName("OPEN" + std::to_string(mode)); };
    editors.editDisplay = [this](CWnd *) { return insertName("DISPLAY"); };
    editors.editRepeat = [this](CWnd *) { return wrap("REPEAT", "<<", ">>"); };
    editors.editLimit = [this](CWnd *) { return wrap("LIMIT", "<", ">"); };
    editors.insertAlternative = [this](int alternative) {
      return wrap(alternative == 1 ? "OMIT" : "OTHERWISE", "<", ">");
    };
    installCommandEditors(editors);
  }

  bool insertName(const std::string &name) {
    ran.push_back(name);
    if (confirmed)
      insertTextAtSelection(name, -1);
    return confirmed;
  }
  bool wrap(const std::string &name, const std::string &open, const std::string &close) {
    ran.push_back(name);
    if (!confirmed)
      return false;
    const long start = getSelectionStart();
    const long end = getSelectionEnd();
    setSelectionRange(end, end);
    insertTextAtSelection(close, 0);
    setSelectionRange(start, start);
    insertTextAtSelection(open, 0);
    const long shift = static_cast<long>(open.size());
    setSelectionRange(start + shift, end + shift);
    return true;
  }

  // The main text with "|" for paragraph marks and "^" at the insertion point.
  std::string text() const {
    std::string shown = rendered(engine().activeDocument().model());
    const long at = getSelectionStart();
    if (at == getSelectionEnd()) {
      std::size_t byte = 0;
      // A comment mark shows as "[KEY]" but is one character.
      for (long count = 0; count < at; ++byte, ++count)
        if (shown[byte] == '[')
          byte = shown.find(']', byte);
      shown.insert(byte, "^");
    }
    return shown;
  }

  void startWith(const char *line, long cursor) {
    makeDocument("Add.docx", line);
    registerActiveDocument();
    setSelectionRange(cursor, cursor);
  }

  bool confirmed = true;
  std::vector<std::string> ran;
};

TEST_F(AddFlows, EachChoiceRunsItsEditorAndPlacesTheResult) {
  struct Case {
    const char *script;
    bool confirmed;
    const char *editor; // nullptr: none ran
    const char *after;
  };
  const Case cases[] = {
      {"click 1", true, "DISPLAY", "abDISPLAY|^cd"},
      {"click 1649\nclick 1", true, "OPEN0", "abOPEN0|^cd"},
      // The region's inside is where the user goes on typing; it ends its paragraph.
      {"click 1203\nclick 1", true, "REPEAT", "ab<<^>>|cd"},
      {"click 1652\nclick 1", true, "LIMIT", "ab<^>|cd"},
      {"click 1653\nclick 1", true, "OMIT", "ab<^>|cd"},
      {"click 1654\nclick 1", true, "OTHERWISE", "ab<^>|cd"},
      // Cancelled editors leave the document as it was: the temporary blank goes again.
      {"click 1", false, "DISPLAY", "ab^cd"},
      {"click 1203\nclick 1", false, "REPEAT", "ab^cd"},
      {"click 1652\nclick 1", false, "LIMIT", "ab^cd"},
      // Cancelling or closing the chooser runs nothing.
      {"click 1203\nclick 2", true, nullptr, "ab^cd"},
      {"close", true, nullptr, "ab^cd"},
  };
  for (const Case &row : cases) {
    startWith("abcd", 2);
    confirmed = row.confirmed;
    ran.clear();
    script(row.script);
    getCommandLauncher().addCommand();
    EXPECT_EQ(ran, row.editor ? std::vector<std::string>{row.editor} : std::vector<std::string>{})
        << row.script;
    EXPECT_EQ(text(), row.after) << row.script;
  }
  EXPECT_EQ(user_->captions.front(), loadString(kMsgAddCommandTitle).str());
  EXPECT_FALSE(engine().session.clipboard) << "the user's clipboard is never used";
}

// Over a selection within a line, a block wraps exactly the selection and the line goes on after
// it; whole paragraphs (their mark selected) become a region whose end gets a line of its own. A
// DISPLAY over a selection stays in its line: no paragraph follows it.
TEST_F(AddFlows, ABlockOverASelectionWrapsExactlyIt) {
  struct Case {
    const char *script;
    const char *line;
    long start, end;
    const char *after;
  };
  const Case cases[] = {
      {"click 1203\nclick 1", "NAME works as JOB here", 14, 17, "NAME works as <<^JOB>> here"},
      {"click 1652\nclick 1", "NAME works as JOB here", 14, 17, "NAME works as <^JOB> here"},
      {"click 1203\nclick 1", "One\rTwo", 0, 4, "<<^One|>>|Two"},
      {"click 1", "NAME works as JOB here", 14, 17, "NAME works as JOBDISPLAY here"},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.line);
    startWith(row.line, row.start);
    setSelectionRange(row.start, row.end);
    script(row.script);
    getCommandLauncher().addCommand();
    EXPECT_EQ(text(), row.after) << row.script;
  }
}

TEST_F(AddFlows, ABlockAroundASelectedCommandWrapsItInItsLine) {
  struct Case {
    const char *before; // the DISPLAY command follows it
    const char *after;
  };
  const Case cases[] = {
      // No blank before the command: one is put in for the editor and taken out again.
      {"Name:", "Name:<^[DISPLAY]x[ENDDISP]{>} end"},
      // A blank before it is selected with it and stays.
      {"Name: ", "Name:<^ [DISPLAY]x[ENDDISP]{>} end"},
  };
  for (const Case &row : cases) {
    makeTemplate("Command.docx", {{nullptr, row.before},
                                  {"DISPLAY", kFileName},
                                  {nullptr, "x"},
                                  {"ENDDISP", kFileName},
                                  {nullptr, " end"}});
    const long start = static_cast<long>(std::string(row.before).size());
    setSelectionRange(start, start + 3);
    script("click 1652\nclick 1");
    getCommandLauncher().addCommand();
    EXPECT_EQ(text(), row.after) << row.before;
  }
  EXPECT_FALSE(engine().session.clipboard);
}

TEST_F(AddFlows, TheDataAndBlockChoosersOfferTheirKindsOnly) {
  startWith("abcd", 2);
  script("click 1");
  getCommandLauncher().addBlockCommand();
  EXPECT_EQ(ran, std::vector<std::string>{"REPEAT"}) << "REPEAT is selected when it opens";
  ran.clear();
  startWith("abcd", 2);
  script("click 1");
  getCommandLauncher().addDataCommand();
  EXPECT_EQ(ran, std::vector<std::string>{"DISPLAY"});
}

TEST_F(AddFlows, ChooserStatesByMode) {
  struct Case {
    int mode;
    bool dataEnabled, blocksEnabled;
    int kind;
  };
  const Case cases[] = {{0, true, true, 1}, {1, true, false, 1}, {2, false, true, 2}};
  for (const Case &row : cases) {
    KivoAddCommandController controller(row.mode, nullptr);
    struct Noop {
      void call(int) {}
    } noop;
    KivoBoundCallback<Noop> callback(noop, &Noop::call);
    KivoAddCommandDialog dialog(row.mode, nullptr, callback, callback, callback);
    ASSERT_TRUE(dialog.Create(KivoAddCommandDialog::kTemplateId));
    EXPECT_EQ(dialog.GetWindowTextString(), loadString(kMsgAddCommandTitle).str());
    for (int kind = 0; kind < 6; ++kind) {
      const int id = KivoAddCommandDialog::kKindButtons[kind];
      EXPECT_EQ(dialog.GetDlgItem(id)->IsWindowEnabled(), kind < 2 ? row.dataEnabled
                                                                    : row.blocksEnabled)
          << row.mode << " " << kind;
      EXPECT_EQ(dialog.IsDlgButtonChecked(id) == BST_CHECKED, kind == row.kind);
    }
    EXPECT_EQ(dialog.getCurrentKind(), row.kind);
    dialog.DestroyWindow();
  }
}

class DeleteConfirmation : public EditTest {};

TEST_F(DeleteConfirmation, AnswersByKindAndChoice) {
  using Confirm = int (KivoCommandLauncher::*)(CWnd *);
  struct Case {
    Confirm confirm;
    KivoMessageId question;
    const char *script;
    int answer;
  };
  const Case cases[] = {
      {&KivoCommandLauncher::confirmDeleteOpen, kMsgDeleteOpenQuestion, "click 1", 0},
      {&KivoCommandLauncher::confirmDeleteDisplay, kMsgDeleteDisplayQuestion, "click 2", -1},
      {&KivoCommandLauncher::confirmDeleteRepeat, kMsgDeleteRepeatQuestion, "click 1", 0},
      {&KivoCommandLauncher::confirmDeleteRepeat, kMsgDeleteRepeatQuestion,
       "click 1662\nclick 1", 1},
      {&KivoCommandLauncher::confirmDeleteLimit, kMsgDeleteLimitQuestion,
       "click 1662\nclick 1661\nclick 1", 0},
      {&KivoCommandLauncher::confirmDeleteLimit, kMsgDeleteLimitQuestion, "close", -1},
  };
  for (const Case &row : cases) {
    user_->captions.clear();
    script(row.script);
    EXPECT_EQ((getCommandLauncher().*row.confirm)(nullptr), row.answer) << row.script;
    EXPECT_EQ(user_->captions, std::vector<std::string>{loadString(row.question).str()});
  }
}

TEST_F(DeleteConfirmation, OnlyRepeatAndLimitOfferTheRegion) {
  for (KivoMessageId question : {kMsgDeleteOpenQuestion, kMsgDeleteDisplayQuestion,
                                 kMsgDeleteRepeatQuestion, kMsgDeleteLimitQuestion}) {
    KivoDeleteCommandController controller(loadString(question), nullptr);
    KivoDeleteCommandDialog dialog(controller, nullptr);
    ASSERT_TRUE(dialog.Create(KivoDeleteCommandDialog::kTemplateId));
    const bool region = question == kMsgDeleteRepeatQuestion || question == kMsgDeleteLimitQuestion;
    EXPECT_EQ(dialog.showsExtent(), region) << question;
    const auto shown = [&dialog](int id) { return (dialog.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; };
    EXPECT_EQ(shown(KivoDeleteCommandDialog::kQuestionText), !region);
    EXPECT_EQ(shown(KivoDeleteCommandDialog::kWithRegion), region);
    dialog.DestroyWindow();
  }
}

} // namespace
} // namespace kivo_test
