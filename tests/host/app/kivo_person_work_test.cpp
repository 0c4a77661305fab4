// A person's work through the real host program: after `kivo run` and `kivo menu` the document
// stays for the script or the person, who moves the insertion point and saves; what a command
// made is saved beside its document, and changes left unsaved are asked about as Word asks.
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include "host/com/bstr.h"
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_document.h"
#include "support/package_parts.h"

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

constexpr char kNotSaved[] = " were not saved (--save, or --answer 59100=Yes, keeps them)\n";

class KivoWorkTest : public KivoMenuTest {
protected:
  void SetUp() override {
    KivoMenuTest::SetUp();
    ASSERT_EQ(run({"register"}).status, 0);
    templatePath_ = folder_.path() / "projects.docx";
  }
  // Help (tag 16) leaves the document to the script; a desktop viewer that shows nothing takes
  // its page.
  void withViewer() {
    folder_.write("desktop/xdg-open", "#!/bin/sh\nexit 0\n");
    fs::permissions(folder_.path() / "desktop/xdg-open", fs::perms::owner_all);
    settings_ = {{"DISPLAY", ":99"},
                 {"PATH", (folder_.path() / "desktop").string() + ":" + std::getenv("PATH")}};
  }
  void freshTemplate() {
    fs::remove(templatePath_);
    fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx",
                  templatePath_);
  }
  std::string script(const std::string &text) { return folder_.write("script.txt", text).string(); }
  fs::path templatePath_;
};

// A character typed changes the template: closing asks whether to keep that, and the answer,
// --save or a script's save decides; nobody keeps nothing. Show Commands, run first, is no
// change of its own, and what is saved holds none of its labels.
TEST_F(KivoWorkTest, ChangesLeftUnsavedAreAskedAboutAndKeptAsAnswered) {
  struct Case {
    const char *name;
    std::vector<std::string> options;
    std::string script; // after the typing
    bool saved;
    std::string printed; // the path written, on standard output
  };
  const std::string kept = (folder_.path() / "kept.docx").string();
  const Case cases[] = {
      {"--answer", {"--answer", "59100=Yes"}, "", true, templatePath_.string()},
      {"--save", {"--save"}, "", true, templatePath_.string()},
      {"a script closes and answers Yes", {}, "close\nanswer Yes\n", true, templatePath_.string()},
      {"a script closes and answers No", {}, "close\nanswer No\n", false, ""},
      // Cancel goes back to the document, where the script saves it.
      {"Cancel, then save", {}, "close\nanswer Cancel\nsave\nclose\n", true, ""},
      {"a script saves under a new name", {}, "save-as \"" + kept + "\"\n", false, kept},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    freshTemplate();
    const std::string before = readFile(templatePath_);
    std::vector<std::string> arguments{"menu", "11", templatePath_.string(), "--script",
                                       script("type \"x\"\n" + test.script)};
    arguments.insert(arguments.end(), test.options.begin(), test.options.end());
    const KivoRun result = run(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readFile(templatePath_) != before, test.saved);
    EXPECT_EQ(result.out, test.printed.empty() ? "" : test.printed + "\n");
    const bool keptElsewhere = fs::exists(folder_.path() / "kept.docx");
    EXPECT_EQ(result.err, test.saved || keptElsewhere
                              ? ""
                              : "kivo: the changes to projects.docx" + std::string(kNotSaved));
    // Whatever was saved holds the typing and no label of the commands shown.
    for (const fs::path &written : {templatePath_, fs::path(kept)}) {
      if (fs::exists(written) && readFile(written) != before) {
        EXPECT_EQ(run({"open", written.string(), "--text"}).out.rfind("xProjects report\n", 0), 0u)
            << written;
      }
    }
    fs::remove(kept);
  }
  EXPECT_TRUE(host::word::docx::checkStructure(templatePath_).empty());
  // With nobody to answer (no script types), the upgrade's rewrite is the change: the box's
  // default, No, keeps nothing.
  freshTemplate();
  const std::string before = readFile(templatePath_);
  const KivoRun nobody = run({"run", "UpgradeDocument", templatePath_.string()});
  EXPECT_EQ(nobody.status, 0) << nobody.err;
  EXPECT_EQ(nobody.err,
            "kivo: message: Rewrite every command of the document in the current form? [Yes]\n"
            "kivo: the changes to projects.docx" +
                std::string(kNotSaved));
  EXPECT_EQ(readFile(templatePath_), before);
}

// Kivo > Show Commands is a view: closing asks nothing, and a save writes the template without
// the labels and leaves it unchanged.
TEST_F(KivoWorkTest, TheCommandsShownAreAViewThatASaveLeavesOut) {
  freshTemplate();
  const std::string before = readFile(templatePath_);
  const KivoRun shown = run({"menu", "11", templatePath_.string()});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.err, "");
  EXPECT_EQ(readFile(templatePath_), before);
  // Saved, then closed: nothing left unsaved to tell.
  const KivoRun saved =
      run({"menu", "11", templatePath_.string(), "--script", script("save\nclose\n")});
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.err, "");
  EXPECT_NE(readFile(templatePath_), before);
  // Not a blank of the labels is left.
  const std::string savedText = run({"open", templatePath_.string(), "--text"}).out;
  EXPECT_EQ(savedText.find("[OPEN1]"), std::string::npos) << savedText;
  EXPECT_EQ(savedText.rfind("Projects report\nThe projects folder holds:\n", 0), 0u) << savedText;
  EXPECT_TRUE(host::word::docx::checkStructure(templatePath_).empty());
}

// Show Commands on and a character typed, then each road that saves: the file holds the
// template's text with the character and nothing of the labels, not a blank they brought; and
// a run whose own save left them out has no word of labels saved.
TEST_F(KivoWorkTest, EverySaveWithTheCommandsShownWritesTheTextAsItWasButWhatWasTyped) {
  struct Case {
    const char *name;
    std::string script; // after the typing
    std::vector<std::string> options;
    const char *saved; // the file that holds the template as saved
  };
  const std::vector<std::string> endsSaving{"--answer", "59100=Yes"};
  const Case cases[] = {
      {"a script's save", "save\nclose\n", {}, "projects.docx"},
      {"the session's end", "", endsSaving, "projects.docx"},
      {"hidden again, then saved", "menu 11\nsave\nclose\n", {}, "projects.docx"},
      {"Generate Report's own save", "menu 4\nanswer Yes\n", endsSaving, "projects.docx"},
      // In place: the template saved first is kept as the previous copy.
      {"Generate Section's own save", "menu 5\nanswer Yes\nclick 1\nanswer Yes\n", endsSaving,
       "projectsPrev.docx"},
      {"the document process", "menu 3\ntick 1638\nclick 1\nanswer OK\n", endsSaving,
       "projects.docx"},
  };
  freshTemplate();
  const std::string textBefore = run({"open", templatePath_.string(), "--text"}).out;
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    freshTemplate();
    std::vector<std::string> arguments{"menu", "11", templatePath_.string(), "--script",
                                       script("type \"x\"\n" + test.script)};
    arguments.insert(arguments.end(), test.options.begin(), test.options.end());
    const KivoRun result = run(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(run({"open", (folder_.path() / test.saved).string(), "--text"}).out,
              "x" + textBefore);
    EXPECT_EQ(result.err.find("saved with its commands shown"), std::string::npos) << result.err;
  }
}

// Show Commands on the template and a character typed; Getting Started then opens the folder
// template it offers, which is active when the session ends: the template is saved, as the
// person answers, with none of its labels.
TEST_F(KivoWorkTest, ATemplateSavedAtTheEndLeavesItsLabelsOutThoughAnotherDocumentIsActive) {
  freshTemplate();
  fs::create_directories(home_ / "template/FileSys");
  fs::copy_file(std::string(KIVO_BINARY_DIR) + "/home/template/FileSys/folder.docx",
                home_ / "template/FileSys/folder.docx");
  const KivoRun result =
      run({"menu", "11", templatePath_.string(), "--answer", "59100=Yes", "--script",
           script("type \"x\"\nmenu 1\nclick 1\nchoose 1705 \"FileSys/folder.docx\"\nclick 1\n"
                  "click 1100\n")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, templatePath_.string() + "\n");
  const std::string savedText = run({"open", templatePath_.string(), "--text"}).out;
  EXPECT_EQ(savedText.find("[OPEN1]"), std::string::npos) << savedText;
  EXPECT_EQ(savedText.rfind("xProjects report\nThe projects folder holds:\n", 0), 0u) << savedText;
}

// Show Commands on, then a wizard saves a copy of the template: Getting Started's copy of the
// template it offers (open already, so the wizard takes that document with its labels shown),
// and the save the Section Wizard asks for before its Export. The copy holds the text the same
// wizard writes with the commands hidden, and not a label: no COMMENTS field in its body.
TEST_F(KivoWorkTest, AWizardsCopyWithTheCommandsShownHoldsTheTextWithoutTheLabels) {
  // The copy a run wrote: its text and its body, the copy then removed for the next run.
  const auto copyMade = [&](std::vector<std::string> arguments, const std::string &actions,
                            const fs::path &copy) {
    arguments.insert(arguments.end(), {"--script", script(actions)});
    const KivoRun result = run(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string text = run({"open", copy.string(), "--text"}).out;
    std::string body = packageParts("copy", readFile(copy))["word/document.xml"];
    fs::remove(copy);
    return std::pair{text, body};
  };

  const fs::path offered = home_ / "template/FileSys/folder.docx";
  fs::create_directories(offered.parent_path());
  fs::copy_file(std::string(KIVO_BINARY_DIR) + "/home/template/FileSys/folder.docx", offered);
  const std::string gettingStarted =
      "click 1\nchoose 1705 \"FileSys/folder.docx\"\nclick 1\nclick 1\nclick 1100\n";
  const fs::path copied = user_ / "temp/folder.docx";
  const auto startedHidden = copyMade({"menu", "1", offered.string()}, gettingStarted, copied);
  const auto startedShown =
      copyMade({"menu", "11", offered.string()}, "menu 1\n" + gettingStarted, copied);

  const fs::path exported = folder_.path() / "exported.docx";
  const std::string withOpen = "double-click 1030 \"FileSys Directory\"\n"
                               "set-cell 1030 1 3 \"${KIVO_EXAMPLES}/projects\"\n"
                               "click \"OK\"\nclose\n";
  const std::string exporting =
      "menu 7\nkey \"Ctrl+E\"\nanswer Yes\npick \"" + exported.string() + "\"\nclose\n";
  const auto exportHidden = copyMade({"menu", "7"}, withOpen + exporting, exported);
  const auto exportShown = copyMade({"menu", "7"}, withOpen + "menu 11\n" + exporting, exported);

  for (const auto &[name, hidden, shown] :
       {std::tuple{"Getting Started's copy", startedHidden, startedShown},
        std::tuple{"the Section Wizard's save before Export", exportHidden, exportShown}}) {
    SCOPED_TRACE(name);
    // The copy holds the template's commands, whose labels were shown.
    EXPECT_NE(hidden.second.find("commentReference"), std::string::npos) << hidden.second;
    EXPECT_EQ(shown.first, hidden.first);
    EXPECT_EQ(shown.second.find("COMMENTS"), std::string::npos) << shown.second;
  }
}

// Ctrl+Z takes back what was typed (one step however many pieces), Ctrl+Y and Shift+Ctrl+Z bring
// it again.
TEST_F(KivoWorkTest, UndoAndRedoKeysTakeBackAndBringAgainWhatWasTyped) {
  withViewer();
  freshTemplate();
  const std::string text = run({"open", templatePath_.string(), "--text"}).out;
  struct Case {
    const char *keys;
    std::string text;
  };
  const Case cases[] = {
      {"key \"Ctrl+Z\"\n", text},
      {"key \"Ctrl+Z\"\nkey \"Ctrl+Y\"\n", "abc" + text},
      {"key \"Ctrl+Z\"\nkey \"Shift+Ctrl+Z\"\n", "abc" + text},
      {"key \"Ctrl+Z\"\nkey \"Ctrl+Z\"\nkey \"Ctrl+Y\"\nkey \"Ctrl+Y\"\n", "abc" + text},
  };
  const fs::path copy = folder_.path() / "typed.docx";
  for (const Case &test : cases) {
    SCOPED_TRACE(test.keys);
    const KivoRun result = run({"menu", "16", templatePath_.string(), "--script",
                                script("type \"ab\"\ntype \"c\"\n" + std::string(test.keys) +
                                       "save-as \"" + copy.string() + "\"\n")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(run({"open", copy.string(), "--text"}).out, test.text);
  }
}

// The labels of Show Commands never hold what is typed: an arrow over a label crosses it whole,
// and the text typed there keeps its letters and the text's own format, saved as it is typed
// without labels; a label selected and typed over or deleted is as a selection of nothing there;
// showing and hiding them is no step, so Redo stays and Undo never brings them back.
TEST_F(KivoWorkTest, TheLabelsOfShowCommandsHoldNothingTypedAndAreNoStep) {
  withViewer();
  freshTemplate();
  struct Case {
    const char *what;
    std::string keys;
    std::string sameAs;
  };
  const std::string afterOpen = "goto-command OPEN\ntype \"all \"\n";
  const Case cases[] = {
      {"→ over the label", "menu 11\ngoto-command OPEN\nkey \"Right\"\ntype \"all \"\n", afterOpen},
      {"→ and ← over it",
       "menu 11\ngoto-command OPEN\nkey \"Right\"\nkey \"Left\"\ntype \"all \"\n", afterOpen},
      {"hidden after", "menu 11\ngoto-command OPEN\nkey \"Right\"\ntype \"all \"\nmenu 11\n",
       afterOpen},
      {"shown between Undo and Redo",
       "type \"x\"\nkey \"Ctrl+Z\"\nmenu 11\nkey \"Ctrl+Y\"\nmenu 11\n", "type \"x\"\n"},
      {"hidden before Undo", "menu 11\ntype \"x\"\nmenu 11\nkey \"Ctrl+Z\"\n", ""},
      {"the label selected and typed over",
       "menu 11\ngoto-command OPEN\nkey \"Shift+Right\"\ntype \"all \"\n", afterOpen},
      {"the label selected and deleted",
       "menu 11\ngoto-command OPEN\nkey \"Shift+Right\"\nkey \"Backspace\"\n", ""},
  };
  const auto saved = [&](const std::string &keys, const char *name) {
    const fs::path copy = folder_.path() / name;
    const KivoRun result = run({"menu", "16", templatePath_.string(), "--script",
                                script(keys + "save-as \"" + copy.string() + "\"\n")});
    EXPECT_EQ(result.status, 0) << result.err;
    return copy;
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.what);
    const fs::path labelled = saved(test.keys, "labelled.docx");
    const fs::path plain = saved(test.sameAs, "plain.docx");
    EXPECT_EQ(run({"open", labelled.string(), "--text"}).out,
              run({"open", plain.string(), "--text"}).out);
    const auto parts = packageParts("labelled.docx", readFile(labelled));
    const auto plainParts = packageParts("plain.docx", readFile(plain));
    EXPECT_EQ(parts.at("word/document.xml"), plainParts.at("word/document.xml"));
    EXPECT_EQ(parts.at("word/comments.xml"), plainParts.at("word/comments.xml"));
  }
}

// Edits spread over the template, each a step of its own (a word, a character after a move, a
// paragraph mark, a deletion), taken back one by one give back the template's text, and brought
// again give back the edited one.
TEST_F(KivoWorkTest, StepsSpreadOverTheTemplateAreTakenBackAndBroughtAgainWhereTheyWere) {
  withViewer();
  freshTemplate();
  const std::string original = run({"open", templatePath_.string(), "--text"}).out;
  const std::string edits = "type \"ab\"\nkey \"Down\"\nkey \"Down\"\nkey \"End\"\ntype \"z\"\n"
                            "key \"Enter\"\ntype \"y\"\nkey \"Up\"\nkey \"Home\"\nkey \"Delete\"\n";
  std::string undo;
  std::string redo;
  for (int step = 0; step < 5; ++step) {
    undo += "key \"Ctrl+Z\"\n";
    redo += "key \"Ctrl+Y\"\n";
  }
  auto textAfter = [&](const std::string &keys, const char *name) {
    const fs::path copy = folder_.path() / name;
    const KivoRun result = run({"menu", "16", templatePath_.string(), "--script",
                                script(keys + "save-as \"" + copy.string() + "\"\n")});
    EXPECT_EQ(result.status, 0) << result.err;
    return run({"open", copy.string(), "--text"}).out;
  };
  const std::string edited = textAfter(edits, "edited.docx");
  EXPECT_NE(edited, original);
  EXPECT_EQ(textAfter(edits + undo, "undone.docx"), original);
  EXPECT_EQ(textAfter(edits + undo + redo, "redone.docx"), edited);
}

// A generation from the menu whose template holds a faulty command: the log it made is saved
// beside the template and printed, and the error bookmarks it left in the template are no
// change to ask about.
TEST_F(KivoWorkTest, ALogTheCommandMadeIsSavedAndErrorMarksAreNoChange) {
  const fs::path broken = copyFixture("broken_command.docx");
  const std::string before = readFile(broken);
  const KivoRun result = run({"menu", "4", broken.string()});
  EXPECT_EQ(result.status, 0) << result.err;
  const fs::path log = folder_.path() / "broken_commandLog.docx";
  EXPECT_EQ(result.out, log.string() + "\n");
  EXPECT_EQ(result.err, "kivo: message: The run wrote messages to its log. Show the log? [Yes]\n"
                        "kivo: the run of " +
                            broken.string() + " wrote 1 warning or message to the log " +
                            (user_ / "logs/kivo.log").string() + ":\n  " + broken.string() +
                            ": *** This command is not expected here. (broken_command.docx, "
                            "paragraph 3: \"Entry NAME.\")\n");
  EXPECT_EQ(readFile(broken), before);
  EXPECT_TRUE(host::word::docx::checkStructure(log).empty());
}

// The upgrade rewrites the template, which --save keeps.
TEST_F(KivoWorkTest, TheUpgradeKeepsTheRewrittenTemplate) {
  freshTemplate();
  const std::string before = readFile(templatePath_);
  const KivoRun upgraded = run({"run", "UpgradeDocument", templatePath_.string(), "--save"});
  EXPECT_EQ(upgraded.status, 0) << upgraded.err;
  EXPECT_EQ(upgraded.out, templatePath_.string() + "\n");
  EXPECT_EQ(upgraded.err,
            "kivo: message: Rewrite every command of the document in the current form? [Yes]\n");
  EXPECT_NE(readFile(templatePath_), before);
  EXPECT_TRUE(host::word::docx::checkStructure(templatePath_).empty());
}

// The document process (Generate... on a report) checks a report that kivo generated, from the
// template as shipped and as upgraded: the report's object regions, whose REPEAT is not in it,
// are passed over; the run finishes with no message, no change and nothing written.
TEST_F(KivoWorkTest, TheDocumentProcessChecksAGeneratedReport) {
  for (const bool upgrade : {false, true}) {
    SCOPED_TRACE(upgrade ? "upgraded" : "as shipped");
    freshTemplate();
    if (upgrade) {
      ASSERT_EQ(run({"run", "UpgradeDocument", templatePath_.string(), "--save"}).status, 0);
    }
    ASSERT_EQ(run({"generate", templatePath_.string()}).status, 0);
    const fs::path report = folder_.path() / "projectsRpt.docx";
    const std::string before = readFile(report);
    const KivoRun checked =
        run({"menu", "3", report.string(), "--script", script("tick 1638\nclick 1\nanswer OK\n")});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(checked.out, "");
    EXPECT_EQ(checked.err, "kivo: message: The document process has finished. [OK]\n");
    EXPECT_FALSE(fs::exists(folder_.path() / "projectsRptCheckLog.docx"));
    EXPECT_EQ(readFile(report), before);
  }
}

// What a script does in the document that does not fit says why, with the document's view.
TEST_F(KivoWorkTest, DocumentActionsThatDoNotFitFailTheScriptWithTheView) {
  withViewer();
  freshTemplate();
  struct Case {
    const char *action;
    std::string why;
  };
  const Case cases[] = {
      {"goto \"nowhere\"", "the document does not hold \"nowhere\""},
      {"goto \"Entry\" 2", "the document holds \"Entry\" 1 time, not 2"},
      {"goto-command DISPLAY 2", "the document has 1 DISPLAY markers, not 2"},
      {"paragraph-start 40", "the document has 4 paragraphs"},
      {"click 1", "no dialog is open: the document takes type, key, save, save-as, goto, "
                  "goto-command, paragraph-start, paragraph-end, select-to, menu and close"},
      {"key \"Ctrl+Q\"", "the document takes the keys Backspace, Delete, Enter, Left, Right, Up, "
                         "Down, Home and End (the moves with Shift to select), and Ctrl+A, Ctrl+C, "
                         "Ctrl+X, Ctrl+V, Ctrl+Z and Ctrl+Y (or Shift+Ctrl+Z)"},
      {"answer Yes", "no message box is open"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.action);
    const KivoRun result = run({"menu", "16", templatePath_.string(), "--script",
                                script(std::string("goto \"holds\"\n") + test.action + "\n")});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(std::string("kivo: the script did not fit: line 2: ") + test.action +
                              ": " + test.why +
                              "\ndocument projects.docx, paragraph 2 of 4:\n"
                              "  The {OPEN}projects folder |holds:\n"),
              std::string::npos)
        << result.err;
  }
}

// On a terminal the view tells a selection that holds the paragraph mark (a REPEAT over it
// copies whole lines) from one that stops before it: the selected mark is shown as a pilcrow.
TEST_F(KivoWorkTest, TheTerminalViewShowsWhetherTheParagraphMarkIsSelected) {
  withViewer();
  freshTemplate();
  const std::string view = "document projects.docx, paragraph 2 of 4, a selection:\r\n"
                           "  The {OPEN}projects folder ";
  const std::pair<std::string, std::string> cases[] = {
      {"select-to \"holds:\"", view + "|holds:|\r\n"},
      {"select-to \"holds:\\n\"", view + "|holds:\u00b6|\r\n"},
  };
  for (const auto &[selecting, seen] : cases) {
    SCOPED_TRACE(selecting);
    int status = -1;
    const std::string shown =
        runOnTerminal({"menu", "16", templatePath_.string()},
                      {{"\n> ", "goto \"holds\""}, {"\n> ", selecting}, {"\n> ", "close"}}, status);
    EXPECT_EQ(status, 0) << shown;
    EXPECT_NE(shown.find(seen), std::string::npos) << shown;
  }
}

// In a new document, through the Add Command dialog `kivo menu 8` opens: an OPEN of the
// file-system domain's folder class over the data folder, named Projects.
const std::string kAddOpen = "click \"OPEN\"\n"
                             "click \"OK\"\n"
                             "expand \"Classes\" \"FileSys\"\n"
                             "choose \"Classes\" \"Directory\"\n"
                             "set \"Name\" \"Projects\"\n"
                             "set-cell 1030 1 3 \"${KIVO_EXAMPLES}/projects\"\n"
                             "click \"OK\"\n";

// In the REPEAT dialog: a condition that leaves out skip.txt and a descending sort key, both on
// the file's name; OK.
const std::string kConditionAndSortKey = "tick \"Conditions, sort order, recursion\"\n"
                                         "choose-cell 1666 1 1 \"Self > SimpleName\"\n"
                                         "choose-cell 1666 1 2 \"!=\"\n"
                                         "choose-cell 1666 1 3 \"Literal\"\n"
                                         "set-cell 1666 1 3 \"skip.txt\"\n"
                                         "choose-cell 1669 1 1 \"SimpleName\"\n"
                                         "click-cell 1669 1 3\n"
                                         "click \"OK\"\n";

// Add Command > REPEAT over the folder's files with that condition and sort key; Add Command >
// DISPLAY of the object's name.
const std::string kAddRepeatOfFiles = "menu 8\n"
                                      "click \"REPEAT\"\n"
                                      "click \"OK\"\n"
                                      "choose \"Class\" \"File\"\n"
                                      "set \"Name\" \"Files\"\n" +
                                      kConditionAndSortKey;
const std::string kAddDisplayOfName = "menu 8\n"
                                      "click \"DISPLAY\"\n"
                                      "click \"OK\"\n"
                                      "choose 1608 \"SimpleName\"\n"
                                      "click \"OK\"\n";

// Then a REPEAT over the folder's files with that condition and sort key, and a DISPLAY of the
// name inside it.
const std::string kAddRepeatAndDisplay = "menu 8\n"
                                         "click \"REPEAT\"\n"
                                         "click \"OK\"\n"
                                         "choose \"Class\" \"File\"\n"
                                         "set \"Name\" \"Files\"\n" +
                                         kConditionAndSortKey +
                                         "menu \"Add Command\"\n"
                                         "click \"DISPLAY\"\n"
                                         "click \"OK\"\n"
                                         "choose 1608 \"SimpleName\"\n"
                                         "click \"OK\"\n";

// A person's template is generated over a data folder of its own.
class KivoTemplateMakingTest : public KivoWorkTest {
protected:
  void SetUp() override {
    KivoWorkTest::SetUp();
    data_ = folder_.path() / "data";
    fs::create_directories(data_ / "projects");
    for (const char *name : {"a.txt", "b.txt", "skip.txt"})
      folder_.write("data/projects/" + std::string(name), "x\n");
    madePath_ = folder_.path() / "made.docx";
  }
  // The report of the template made, as a reader sees it.
  std::string generatedText() {
    const KivoRun generated =
        run({"generate", madePath_.string()}, {{"KIVO_EXAMPLES", data_.string()}});
    EXPECT_EQ(generated.status, 0) << generated.err;
    EXPECT_EQ(generated.err, "");
    const fs::path report = folder_.path() / "madeRpt.docx";
    EXPECT_TRUE(host::word::docx::checkStructure(report).empty());
    return run({"open", report.string(), "--text"}).out;
  }
  std::string saveAs() const { return "save-as \"" + madePath_.string() + "\"\n"; }
  fs::path data_;
  fs::path madePath_;
};

// The template made from nothing with the Add Command dialogs by a script, as a person makes
// it: the DISPLAY finds its object because the insertion point stands inside the new REPEAT's
// region; saved, the template generates the report, a name a line: the paragraph mark typed after
// each added DISPLAY is shown, though the END mark before it is hidden.
TEST_F(KivoTemplateMakingTest, AScriptMakesATemplateFromNothingWithTheAddCommandDialogs) {
  const KivoRun made =
      run({"menu", "8", "--script", script(kAddOpen + kAddRepeatAndDisplay + saveAs())});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.err, "");
  EXPECT_EQ(generatedText(), "\nb.txt\na.txt\n\n\n");
}

// The condition grid names the equal operator "=", where the guide's conditions write "==": the
// guide says the grid's "=" is its "==", and the REPEAT the grid writes keeps only the file named.
// Asked for an operator the list lacks, the script is told the items the list has.
TEST_F(KivoTemplateMakingTest, TheConditionGridsEqualIsTheGuidesDoubleEqual) {
  EXPECT_NE(readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/template-guide.html")
                .find("its <code>=</code> is the <code>==</code> above, and\nthe dialog writes it "
                      "so"),
            std::string::npos);
  const std::string repeatHead = "menu 8\n"
                                 "click \"REPEAT\"\n"
                                 "click \"OK\"\n"
                                 "choose \"Class\" \"File\"\n"
                                 "set \"Name\" \"Files\"\n"
                                 "tick \"Conditions, sort order, recursion\"\n"
                                 "choose-cell 1666 1 1 \"Self > SimpleName\"\n";
  const KivoRun refused = run(
      {"menu", "8", "--script", script(kAddOpen + repeatHead + "choose-cell 1666 1 2 \"==\"\n")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(
      refused.err.find("choose-cell 1666 1 2 \"==\": control 1666 has no item \"==\"; its items: "
                       "\"=\", \"!=\", \"<\", \"<=\", \">\", \">=\", \"LIKE\", \"NOT LIKE\", "
                       "\"IS\"\n"),
      std::string::npos)
      << refused.err;
  const std::string equal = "choose-cell 1666 1 2 \"=\"\n"
                            "choose-cell 1666 1 3 \"Literal\"\n"
                            "set-cell 1666 1 3 \"a.txt\"\n"
                            "click \"OK\"\n";
  const KivoRun made = run({"menu", "8", "--script",
                            script(kAddOpen + repeatHead + equal + kAddDisplayOfName + saveAs())});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(generatedText(), "\na.txt\n\n\n");
  const auto opened = host::word::docx::openDocx(madePath_);
  std::string repeat;
  for (std::size_t i = 1; i <= opened.document->commentCount(); ++i)
    if (opened.document->commentByIndex(i).initials == u"REPEAT")
      repeat = host::com::utf8FromUtf16(
          opened.document->commentText(opened.document->commentByIndex(i)));
  EXPECT_EQ(repeat, "R:Files:FileSys:File:Projects:FileSys:Directory:N=Contents:"
                    "==A:FileSys:File::SimpleName:Sa\\x2Etxt");
}

// The README's terminal road: a name no file has yet starts the template under that name, and
// `type` writes the template's own text at the insertion point.
TEST_F(KivoTemplateMakingTest, ANewNameStartsTheTemplateAndTypedTextIsItsOwn) {
  const std::string typing = "type \"Our projects:\\n\"\n";
  const KivoRun made = run({"menu", "8", madePath_.string(), "--script",
                            script(kAddOpen + typing + kAddRepeatAndDisplay + "save\n")});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.err, "");
  EXPECT_EQ(generatedText(), "\nOur projects:\nb.txt\na.txt\n\n\n");
  // A name in a folder that is not there is refused before anything starts.
  const KivoRun nowhere = run({"menu", "8", (folder_.path() / "no/such.docx").string()});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.err,
            "kivo: " + (folder_.path() / "no/such.docx").string() + ": no such folder\n");
}

// A person's own line with words in it for the values: a DISPLAY over a selected word takes its
// place and the line goes on after it (text typed after the field is the report's too); a REPEAT
// over part of a line wraps that part, and a DISPLAY over the word inside it repeats in the line.
// Blanks a selection ends with (a double-clicked word's) stay outside the command, as a word
// processor's smart selection leaves them.
TEST_F(KivoTemplateMakingTest, CommandsOverSelectedWordsStayInTheirLine) {
  const std::string overWords = "type \"NAME works as JOB in CITY.\\nFiles: FILE; end\"\n"
                                "goto \"NAME\"\n"
                                "select-to \"NAME \"\n" +
                                kAddDisplayOfName +
                                "goto \"JOB\"\n"
                                "select-to \"JOB\"\n" +
                                kAddDisplayOfName +
                                "type \" (the folder)\"\n"
                                "goto \"FILE\"\n"
                                "select-to \"; \"\n" +
                                kAddRepeatOfFiles + "select-to \"FILE\"\n" + kAddDisplayOfName;
  const KivoRun made = run({"menu", "8", "--script", script(kAddOpen + overWords + saveAs())});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.err, "");
  EXPECT_EQ(generatedText(),
            "\nprojects works as projects (the folder) in CITY.\nFiles: b.txt;a.txt; end\n");
}

// A REPEAT over the document's last paragraph with its final mark selected (Shift+End, then
// Shift+Right over the mark) has its END markers after the mark, in a new empty last paragraph,
// as End, Enter makes by hand: a line of the report for each file. A selection that stops before
// the mark keeps the copies in one line.
TEST_F(KivoTemplateMakingTest, ARepeatOverTheLastParagraphWithItsFinalMarkCopiesTheLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"key \"Shift+End\"\nkey \"Shift+Right\"\n", "\nFile b.txt.\nFile a.txt.\n\n"},
      {"key \"Shift+End\"\n", "\nFile b.txt.File a.txt.\n"},
  };
  for (const auto &[selecting, report] : cases) {
    SCOPED_TRACE(selecting);
    for (const char *name : {"made.docx", "madeRpt.docx"})
      fs::remove(folder_.path() / name);
    const std::string overLastLine = "type \"File FILE.\"\nkey \"Home\"\n" + selecting +
                                     kAddRepeatOfFiles + "goto \"FILE\"\nselect-to \"FILE\"\n" +
                                     kAddDisplayOfName;
    const KivoRun made = run({"menu", "8", "--script", script(kAddOpen + overLastLine + saveAs())});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");
    EXPECT_EQ(generatedText(), report);
  }
}

// The same section made in one go with the Section Wizard: the folder class picked from the
// sources an empty document can open (its OPEN prompt asks for the folder), the files through
// its Contents with the File subclass, their name; the REPEAT then changed for its condition
// and sort key.
TEST_F(KivoTemplateMakingTest, TheSectionWizardMakesTheTemplateFromNothing) {
  const std::string wizard = "double-click 1030 \"FileSys Directory\"\n"
                             "set-cell 1030 1 3 \"${KIVO_EXAMPLES}/projects\"\n"
                             "click \"OK\"\n"
                             "double-click 1030 \"Contents\"\n"
                             "choose 1703 \"File\"\n"
                             "click \"OK\"\n"
                             "double-click 1030 \"SimpleName\"\n"
                             "choose 1663 \"REPEAT File over each File reached by "
                             "FileSys_Directory.Contents\"\n"
                             "menu \"Command > Modify...\"\n" +
                             kConditionAndSortKey + "close\n";
  const KivoRun made = run({"menu", "7", "--script", script(wizard + saveAs())});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.err, "");
  EXPECT_EQ(generatedText(), "\nFile SimpleName: b.txt \nFile SimpleName: a.txt \n\n\n");
}

// The Section Wizard on a terminal: each of its actions is a step of the document, which Ctrl+Z
// beside the wizard takes back and Ctrl+Y brings again, the wizard's tree reading the document
// again at once: after Ctrl+Z the REPEAT holds no DISPLAY, after Ctrl+Y it holds it again, the
// tree's chosen row (">") the DISPLAY that Redo selected in the document. The template saved after
// a second Ctrl+Z lists the files without their names.
TEST_F(KivoTemplateMakingTest, OnATerminalUndoBesideTheSectionWizardTakesBackItsLastAction) {
  const std::string repeat = "\"REPEAT File over each File reached by FileSys_Directory.Contents\"";
  const std::string display = "\"DISPLAY File.SimpleName\"";
  const std::vector<std::pair<std::string, std::string>> typing = {
      {"\n> ", "double-click 1030 \"FileSys Directory\""},
      {"\n> ", "set-cell 1030 1 3 \"${KIVO_EXAMPLES}/projects\""},
      {"\n> ", "click \"OK\""},
      {"\n> ", "double-click 1030 \"Contents\""},
      {"\n> ", "choose 1703 \"File\""},
      {"\n> ", "click \"OK\""},
      {"\n> ", "double-click 1030 \"SimpleName\""},
      {"\n> ", "key \"Ctrl+Z\""},
      {"\n> ", "key \"Ctrl+Y\""},
      {"\n> ", "key \"Ctrl+Z\""},
      {"\n> ", "close"},
      {"\n> ", saveAs().substr(0, saveAs().size() - 1)},
      {"\n> ", "close"},
  };
  int status = -1;
  const std::string shown = runOnTerminal({"menu", "7"}, typing, status);
  EXPECT_EQ(status, 0) << shown;
  // The wizard's tree as the view after the typed line shows it.
  const auto treeAfter = [&shown](const std::string &line, std::size_t from) {
    const std::size_t typed = shown.find(line, from);
    const std::size_t tree = shown.find("1663 tree", typed);
    return typed == std::string::npos || tree == std::string::npos
               ? std::string()
               : shown.substr(tree, shown.find("1030 grid", tree) - tree);
  };
  const std::size_t written = shown.find("double-click 1030 \"SimpleName\"");
  const std::string undone = treeAfter("key \"Ctrl+Z\"", written);
  const std::string redone = treeAfter("key \"Ctrl+Y\"", written);
  EXPECT_NE(undone.find(repeat), std::string::npos) << shown;
  EXPECT_EQ(undone.find(display), std::string::npos) << undone;
  EXPECT_EQ(undone.find("[-]"), std::string::npos) << undone;
  EXPECT_EQ(undone.find("[+]"), std::string::npos) << undone;
  EXPECT_NE(redone.find("[-] " + repeat + "\r\n          > " + display), std::string::npos)
      << redone;
  EXPECT_EQ(generatedText(), "\nFile File File \n\n");
}

// A document never saved is kept in the current folder under its name, but a file of that name
// is replaced only when the overwrite question is answered Yes. A script that leaves the question
// unanswered fails, and replaces nothing.
TEST_F(KivoTemplateMakingTest, ANeverSavedDocumentReplacesAFileOnlyWhenAllowed) {
  const fs::path kept = folder_.path() / "Document1.docx";
  const std::string question = "The document " + kept.string() + " already exists.";
  struct Case {
    const char *name;
    std::string scriptEnd;
    std::vector<std::string> options;
    int status;
    bool replaced;
  };
  const Case cases[] = {
      {"the script answers No", "close\nanswer Yes\nanswer No\n", {}, 0, false},
      {"the script answers Yes", "close\nanswer Yes\nanswer Yes\n", {}, 0, true},
      {"--save and --answer Yes", "", {"--save", "--answer", "40156=Yes"}, 0, true},
      {"--save, the question left to the script", "", {"--save"}, 1, false},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    folder_.write("Document1.docx", "earlier");
    std::vector<std::string> arguments{"menu", "8", "--script", script(kAddOpen + test.scriptEnd)};
    arguments.insert(arguments.end(), test.options.begin(), test.options.end());
    const KivoRun made = run(arguments, {}, folder_.path());
    EXPECT_EQ(made.status, test.status) << made.err;
    EXPECT_NE(made.err.find(question), std::string::npos) << made.err;
    EXPECT_EQ(readFile(kept) == "earlier", !test.replaced);
    EXPECT_EQ(made.err.find(std::string("the changes to Document1") + kNotSaved) !=
                  std::string::npos,
              !test.replaced)
        << made.err;
    EXPECT_EQ(made.out.find(kept.string()) != std::string::npos, test.replaced) << made.out;
  }
}

// The template made from nothing on a terminal: the person reads where the insertion point
// stands, asks for help, works the dialogs, saves and closes. After the DISPLAY the view says
// that typing would go inside the REPEAT; the person goes past its END markers and types the
// closing line there. Each line is typed at a prompt that begins a line (a dialog's chosen items
// are marked "> " further in), and the session is kept beside for a reader.
TEST_F(KivoTemplateMakingTest, APersonOnATerminalMakesTheTemplateFromNothing) {
  std::vector<std::pair<std::string, std::string>> typing;
  const std::string actions = "help set-cell\n" + kAddOpen + kAddRepeatAndDisplay +
                              "goto-command ENDMAST\ntype \"That is all.\"\n" + saveAs() +
                              "close\n";
  for (std::size_t start = 0, end; (end = actions.find('\n', start)) != std::string::npos;
       start = end + 1)
    typing.emplace_back("\n> ", actions.substr(start, end - start));
  int status = -1;
  const std::string shown = runOnTerminal({"menu", "8"}, typing, status);
  folder_.write("terminal.txt", shown);
  EXPECT_EQ(status, 0) << shown;
  for (const char *seen : {
           "dialog \"Add Command\"\r\n",
           "set-cell GRID ROW COLUMN \"text\"\r\n",
           "dialog \"OPEN Command\"\r\n",
           "document Document1 (changed), paragraph 2 of 2:\r\n  |\r\n",
           "dialog \"REPEAT Command\"\r\n  1663 tree \"Select objects to REPEAT\"",
           "columns: \"Sort by\" | \"Text order\" | \"Descending\" | \"Ignore case\"\r\n"
           "      > 1: \"SimpleName\" | \"Text order\" | \"Yes\" | \"Yes\"",
           // After the REPEAT the insertion point stands in its region.
           "{REPEAT}|{ENDREP}",
           "document Document1 (changed), paragraph 3 of 4, typing goes inside the region "
           "{ENDREP} ends:\r\n  |{ENDREP}{ENDMAST}",
           "document Document1 (changed), paragraph 3 of 4:\r\n  {ENDREP}{ENDMAST}|\r\n",
       })
    EXPECT_NE(shown.find(seen), std::string::npos) << seen << "\n" << shown;
  EXPECT_EQ(shown.find("Save changes"), std::string::npos) << shown;
  EXPECT_EQ(generatedText(), "\nb.txt\na.txt\nThat is all.\n\n");
}

// `kivo menu 8` on a new name begins in the Add Command dialog: its first view says so and how to
// leave it, and typing meant for the document is refused with where it goes. In the document the
// editing keys work: Backspace, Delete, the arrows, Home and End, with Shift to select.
TEST_F(KivoTemplateMakingTest, OnATerminalTheFirstDialogSaysSoAndTheEditingKeysWork) {
  const std::string firstView = "a dialog is open over the document: the actions go to its "
                                "controls; escape or \"Cancel\" closes it and the document takes "
                                "them\r\n> ";
  std::vector<std::pair<std::string, std::string>> typing = {{firstView, "type \"Title\""}};
  for (const char *line : {"escape",
                           "type \"Titel\"",
                           "key \"Backspace\"",
                           "key \"Backspace\"",
                           "type \"le of all\"",
                           "key \"Home\"",
                           "key \"Delete\"",
                           "type \"T\"",
                           "key \"End\"",
                           "key \"Shift+Left\"",
                           "key \"Shift+Left\"",
                           "key \"Shift+Left\"",
                           "key \"Delete\"",
                           "key \"Left\"",
                           "key \"Shift+Home\"",
                           "key \"Right\"",
                           "key \"Enter\"",
                           "key \"Up\"",
                           "key \"Down\"",
                           "type \"!\"",
                           "key \"F5\"",
                           "save",
                           "close"})
    typing.emplace_back("\n> ", line);
  int status = -1;
  const std::string shown = runOnTerminal({"menu", "8", madePath_.string()}, typing, status);
  EXPECT_EQ(status, 0) << shown;
  for (const char *seen : {
           // The echo masks what is typed in a dialog, which may be a password.
           "type \"****\": the action names no control: a dialog's box takes it by name (type "
           "CONTROL \"text\"), the document once the dialog is closed\r\n",
           // Shift+Home from inside the line selects back to its start.
           "document made.docx (changed), paragraph 1 of 1, a selection:\r\n  |Title of| \r\n",
           "key \"F5\": the document takes the keys Backspace, Delete, Enter, Left, Right, Up, "
           "Down, "
           "Home and End (the moves with Shift to select), and Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, "
           "Ctrl+Z "
           "and Ctrl+Y (or Shift+Ctrl+Z)\r\n",
       })
    EXPECT_NE(shown.find(seen), std::string::npos) << seen << "\n" << shown;
  // Said once: the views after the first do not repeat it.
  EXPECT_EQ(shown.find("a dialog is open over the document", shown.find(firstView) + 1),
            std::string::npos);
  EXPECT_EQ(run({"open", madePath_.string(), "--text"}).out, "Title of\n! \n");
}

} // namespace
} // namespace kivo_test
