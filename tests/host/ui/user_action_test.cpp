// The action language read back and forth, its faults with their lines, scripts from files, and
// a person at a terminal answering a box, a picker and a dialog from one stream.
#include "sample_dialog.h"
#include "toolkit_fixture.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace host::ui;

namespace {

// These tests feed action lines to the parser and to the two kinds of user, one reading a script
// and one reading a stream, and compare the resulting texts word for word. A user is installed
// first; the message box, picker or dialog opened after it then draws its answers from that user.
// A script collects its refused actions as failures, while the stream user prints the fault and
// prompts again. The wording is part of what is tested, so a changed message must be changed here
// too.
class UserActionTest : public ToolkitTest {};

TEST_F(UserActionTest, EachActionReadsAndWritesInTheSameForm) {
  // Each line is already in the form that describe() writes, so reading and writing must give back
  // the same bytes. This covers the escapes for quote, backslash, newline and tab, and text
  // outside ASCII. A new action needs a line here for each of its forms.
  const char *const lines[] = {
      "set 1001 \"Bob \\\"B\\\" \\\\ x\\ny\\tz\"",
      "type \"&Name:\" \"\xc3\xa9t\xc3\xa9\"",
      "type \"NAME works as \"",
      "click 1",
      "tick 1200",
      "untick \"Remember\"",
      "choose 1300 \"beta\"",
      "choose 1301 #2",
      "double-click 1300",
      "double-click 1300 #0",
      "focus 1002",
      "focus none",
      "enter",
      "escape",
      "tab",
      "shift-tab",
      "close",
      "answer TryAgain",
      "pick \"/data/a b\"",
      "pick cancel",
      "click -1",
      "menu \"Move > Down\"",
      "menu 4001",
      "menu cancel",
      "expand 1626 \"Files\"",
      "collapse 1626 \"Files\"",
      "expand 1626 #3",
      "drag 1626 \"a.txt\" \"Notes\"",
      "clear \"Name\"",
      "set-cell 1301 2 3 \"x\"",
      "click-cell 1301 1 4",
      "choose-cell 1301 1 2 \">=\"",
      "choose-cell 1301 1 2 #0",
      "scroll 1301 7",
      "save",
      "save-as \"/tmp/a b.docx\"",
      "goto \"Entry\"",
      "goto \"Entry\" 3",
      "goto-command 2",
      "goto-command REPEAT",
      "goto-command END 2",
      "paragraph-start 4",
      "paragraph-end 1",
      "select-to \".\" 2",
      "help",
      "help set-cell",
  };
  for (const char *line : lines) {
    std::string error;
    std::optional<UserAction> action = parseUserAction(line, error);
    // Stops the test on a failed parse, because the next line dereferences the result.
    ASSERT_TRUE(action) << line << ": " << error;
    EXPECT_EQ(action->describe(), line);
  }
  std::string error;
  // Looser input is accepted too, but it would be written back differently, so the parsed field is
  // compared instead of the text.
  EXPECT_EQ(parseUserAction("  answer   yes  ", error)->answer, IDYES) << "blanks and case";
  EXPECT_EQ(parseUserAction("set 7 \"a\"", error)->text, "a");
}

TEST_F(UserActionTest, FaultyLinesSayWhatIsWrong) {
  struct Case {
    const char *line;
    const char *error;
  };
  // The limits show in pairs with the accepted lines above: 65536 is no control id though -1 is
  // one, and rows count from 1 while an item index may be #0. In the case that ends in a backslash
  // there is nothing left to escape, so it is reported as a missing closing quote, not as an
  // unknown escape.
  const Case cases[] = {
      {"jump 1", "unknown action \"jump\""},
      {"\"x\"", "an action starts with its name"},
      {"click", "a control id or a quoted control text is missing"},
      {"click OK", "\"OK\" is no control id"},
      {"click 65536", "\"65536\" is no control id"},
      {"set 1001", "a text in double quotes is missing"},
      {"type 1001", "a text in double quotes is missing"},
      {"set 1001 \"open", "a quoted text has no closing quote"},
      {"set 1001 \"a\\q\"", "unknown escape \\q"},
      {"set 1001 \"a\\", "a quoted text has no closing quote"},
      {"choose 1300 beta", "an item reads \"text\" or #index"},
      {"choose 1300 #-1", "an item reads \"text\" or #index"},
      {"enter now", "unexpected text after the action"},
      {"answer", "answer takes OK, Cancel, Yes, No, Abort, Retry, Ignore, TryAgain or Continue"},
      {"pick", "a text in double quotes is missing"},
      {"pick later", "a text in double quotes is missing"},
      {"menu Open", "menu takes an item's \"text\", its command id or cancel"},
      {"menu 70000", "menu takes an item's \"text\", its command id or cancel"},
      {"set-cell 1301 0 1 \"x\"", "\"0\" is no row number (1 or more)"},
      {"click-cell 1301 1", "a column number is missing"},
      {"choose-cell 1301 1 2", "an item reads \"text\" or #index"},
      {"scroll 1301", "a row number is missing"},
      {"goto Entry", "a text in double quotes is missing"},
      {"goto \"Entry\" first", "\"first\" is no occurrence number (1 or more)"},
      {"goto-command",
       "goto-command takes a marker's number or a keyword (OPEN, REPEAT, END, ...)"},
      {"paragraph-start", "a paragraph number is missing"},
      {"save-as", "save-as takes the path to save to"},
      {"save now", "unexpected text after the action"},
      {"expand 1626", "an item reads \"text\" or #index"},
      {"drag 1626 \"a.txt\"", "a text in double quotes is missing"},
  };
  for (const Case &c : cases) {
    std::string error;
    EXPECT_FALSE(parseUserAction(c.line, error)) << c.line;
    EXPECT_EQ(error, c.error) << c.line;
  }
  for (const char *blank : {"", "   ", "# a comment", "\t# indented comment"}) {
    // Blank lines and comments give no action either, and the empty error is what tells them from
    // a fault. Starting from a stale text shows that the parser clears it.
    std::string error = "stale";
    EXPECT_FALSE(parseUserAction(blank, error));
    EXPECT_EQ(error, "");
  }
}

TEST_F(UserActionTest, ScriptFilesKeepTheirLineNumbers) {
  kivo_test::TempDir folder;
  std::string error;
  // The file has four lines ending in CR LF, but just two actions: the comment and the empty line
  // are skipped, and the CR does not count as text after an action.
  auto path = folder.write("run.script", "# fill in the form\r\nset 1001 \"Dee\"\r\n\r\nenter\r\n");
  auto user = ScriptedUser::fromFile(path, error);
  ASSERT_NE(user, nullptr) << error;
  EXPECT_EQ(user->remaining(), 2u);
  // The user must be installed before the dialog opens, as DoModal returns only once the script
  // has answered it.
  SetUser(user);
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.name, "Dee");

  auto bad = folder.write("bad.script", "enter\n\nclick\n");
  EXPECT_EQ(ScriptedUser::fromFile(bad, error), nullptr);
  EXPECT_EQ(error, bad.string() + ":3: a control id or a quoted control text is missing");
  EXPECT_EQ(ScriptedUser::fromFile(folder.path() / "none", error), nullptr);
  EXPECT_EQ(error, (folder.path() / "none").string() + ": cannot be read");
}

TEST_F(UserActionTest, APersonAtATerminalIsShownEachPromptAndAskedAgainAfterAMistake) {
  // One stream serves three prompts in turn. The box uses up the first two lines, the picker takes
  // the third, and the dialog gets the rest, so a prompt that read too much or too little would
  // upset the ones after it.
  std::istringstream in("answer Maybe\n" // not an answer
                        "answer Yes\n"
                        "pick \"/home/ann\"\n"
                        "click 999\n" // no such control: asked again
                        "set 1001 \"Ann B\"\n"
                        "enter\n");
  std::ostringstream out;
  SetUser(std::make_shared<InteractiveUser>(in, out));
  EXPECT_EQ(MessageBox(0, "Go on?", "Kivo", MB_YESNO), IDYES);
  EXPECT_EQ(BrowseForFolder({0, "Home", "Pick one", "/home", 0}), "/home/ann");
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.name, "Ann B");
  const std::string shown = out.str();
  // After the mistake the fault and a new prompt sign follow directly, without the box being
  // described again. Input is not echoed, which is why the picker's description comes right behind
  // the second sign.
  EXPECT_TRUE(shown.starts_with("message box \"Kivo\": Go on?\n  buttons: Yes No (default Yes)\n"
                                "> answer takes OK, Cancel, Yes, No, Abort, Retry, Ignore, "
                                "TryAgain or Continue\n> folder picker \"Home\": Pick one\n"
                                "  starts at \"/home\"\n> dialog \"Sample\""))
      << shown;
  EXPECT_NE(shown.find("click 999: the dialog has no control 999\n"), std::string::npos) << shown;

  // The end of the stream ends the prompt: the box takes its default, the dialog is cancelled.
  std::istringstream ended("");
  SetUser(std::make_shared<InteractiveUser>(ended, out));
  // No is made the default here, whereas the first box had Yes, so the result shows that the box's
  // own default is taken and not a fixed answer.
  EXPECT_EQ(MessageBox(0, "Again?", "Kivo", MB_YESNO | MB_DEFBUTTON2), IDNO);
  SampleDialog again;
  EXPECT_EQ(again.DoModal(), IDCANCEL);
}

// What a person sees of a dialog without --geometry: one line per control to use, named by its
// id and its label; a label names the control as its id does, and "" empties a box.
TEST_F(UserActionTest, APersonSeesTheCompactViewAndNamesControlsByTheirLabels) {
  // The label is found with or without its colon. Setting the empty text removes the initial Ann,
  // so typing Bo leaves exactly Bo.
  std::istringstream in("set \"Name\" \"\"\n"
                        "type \"Name:\" \"Bo\"\n"
                        "clear 1002\n"
                        "help clear\n"
                        "help jump\n"
                        "enter\n");
  std::ostringstream out;
  SetUser(std::make_shared<InteractiveUser>(in, out));
  SampleDialog dialog;
  // Six characters, shown as six asterisks in the view below; the clear action then has something
  // to remove.
  dialog.password = "secret";
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.name, "Bo");
  EXPECT_EQ(dialog.password, "");
  const std::string shown = out.str();
  // The edit 1002 has no label and is named by its id alone. The greater-than sign marks the
  // chosen item, (*) the chosen radio button, and an empty pair of brackets a box without a tick.
  EXPECT_TRUE(shown.starts_with("dialog \"Sample\"\n"
                                "  1001 edit \"Name\" = \"Ann\" focus\n"
                                "  1002 edit = \"******\"\n"
                                "  1200 check \"Remember\" [ ]\n"
                                "  1201 radio \"One\" (*)\n"
                                "  1202 radio \"Two\" ( )\n"
                                "  1300 list\n"
                                "        \"alpha\"\n"
                                "      > \"beta\"\n"
                                "        \"gamma\"\n"
                                "  1301 combo = \"green\"\n"
                                "        \"red\"\n"
                                "      > \"green\"\n"
                                "        \"blue\"\n"
                                "  1 button \"OK\" default\n"
                                "  2 button \"Cancel\"\n"
                                "> "))
      << shown;
  // Help, even for an unknown action, prints its text and leaves the dialog open, so the enter
  // that follows can still close it with OK.
  EXPECT_NE(shown.find("> clear CONTROL\n  empties an edit box\n> no action is named jump\n"),
            std::string::npos)
      << shown;
}

// A refused action is echoed (in a script's failure, to the person at the terminal) without a
// text aimed at a password edit, or typed for a control the open prompt does not have: it may
// have been meant for the password of a dialog that did not open.
TEST_F(UserActionTest, EchoesOfRefusedActionsNeverShowAPassword) {
  struct Case {
    const char *script;
    bool box; // asked while a message box is open instead of the dialog
    const char *echo;
  };
  // The first three texts are masked for different reasons: no control has that id, the control is
  // the password edit, and a box is open where a dialog was expected. The last one aims at a list
  // the dialog does have, so its text may be shown, which keeps the failure useful.
  const Case cases[] = {
      {"set 1729 \"hunter2\"", false, "set 1729 \"****\": the dialog has no control 1729"},
      {"choose 1002 \"hunter2\"", false, "choose 1002 \"****\": control 1002 is not a list"},
      {"set 1002 \"hunter2\"", true, "set 1002 \"****\": a message box is open: answer it"},
      {"set 1300 \"beta\"", false, "set 1300 \"beta\": control 1300 is not an edit box"},
  };
  for (const Case &c : cases) {
    // Adds the script to the message of whichever check fails, since all the cases share the same
    // checks.
    SCOPED_TRACE(c.script);
    auto user = script(c.script);
    if (c.box) {
      (void)MessageBox(0, "Go on?", "Kivo", MB_YESNO);
    } else {
      SampleDialog dialog;
      // The script holds nothing after the refused action, and a dialog whose script has run out
      // is cancelled.
      EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    ASSERT_EQ(user->failures().size(), 1U);
    EXPECT_TRUE(user->failures()[0].starts_with(std::string("line 1: ") + c.echo))
        << user->failures()[0];
    // Searches the whole failure and not just its start, as more text follows the echo.
    EXPECT_EQ(user->failures()[0].find("hunter2"), std::string::npos);
  }

  // The same rule at the terminal, with the control named by a label the dialog does not have. The
  // refused line leaves the dialog open, so escape is needed to end it.
  std::istringstream in("set \"Secret\" \"hunter2\"\nescape\n");
  std::ostringstream out;
  SetUser(std::make_shared<InteractiveUser>(in, out));
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_NE(out.str().find("set \"Secret\" \"****\": the dialog has no control \"Secret\"\n"),
            std::string::npos)
      << out.str();
  // Covers everything printed in the session, from the first view of the dialog to the last
  // prompt.
  EXPECT_EQ(out.str().find("hunter2"), std::string::npos);
}

} // namespace
