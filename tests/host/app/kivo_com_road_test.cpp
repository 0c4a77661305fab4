// The COM road through the real binary: the add-in registered under Word's add-in key, created
// and connected by the host, its "&Kivo" menu hooked up on the documents the host opens on
// "kivo.dot", and a click of a tag running the command.
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include "host/word/docx/check/structure_check.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

using KivoComRoadTest = KivoMenuTest;

TEST_F(KivoComRoadTest, GeneratingByTheMenuWritesTheReport) {
  const fs::path templatePath = folder_.path() / "projects.docx";
  fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx", templatePath);
  // The first run by this road registers the add-in.
  ASSERT_FALSE(fs::exists(registry_));
  const std::string before = readFile(templatePath);
  const KivoRun result = run({"generate", "--road", "com", templatePath.string()});
  const fs::path report = folder_.path() / "projectsRpt.docx";
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, report.string() + "\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(readFile(templatePath), before);
  EXPECT_NE(readFile(registry_).find(
                fs::canonical(std::string(KIVO_BINARY_DIR) + "/lib/libkivoword.so").string()),
            std::string::npos);
  // The add-in road started the add-in: its log says so once.
  const std::vector<std::string> log = logLines();
  EXPECT_EQ(std::count(log.begin(), log.end(), "***Kivo Word DLL Initializing"), 1);
  EXPECT_TRUE(host::word::docx::checkStructure(report).empty());
  const KivoRun text = run({"open", report.string(), "--text"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, "Projects report\nThe projects folder holds:\nEntry notes.\nEntry plan.txt.\n"
                      "Entry team.csv.\nEnd of the report.\n");
}

TEST_F(KivoComRoadTest, AClickOfATagRunsItsCommand) {
  ASSERT_EQ(run({"register"}).status, 0);
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  };
  const Case cases[] = {
      // Generate on a new document: it was never saved, so nothing was generated.
      {{"menu", "3"}, 1, "kivo: message: The document has never been saved. Save it first. [OK]\n"},
      // The Getting Started wizard: nobody answers its first page, which is told, and the
      // command did nothing.
      {{"menu", "1"},
       1,
       "kivo: dialog: Getting Started: Welcome [Cancel]: nobody was there to answer it; run kivo "
       "at a terminal or answer it with --script FILE\n"},
      {{"menu", "32"}, 1, "kivo: no control of the menu bar has the tag 32\n"},
      // A control is also taken by the text a person reads on it.
      {{"menu", "Generate"},
       1,
       "kivo: message: The document has never been saved. Save it first. [OK]\n"},
      {{"menu", "Generate Nothing"},
       1,
       "kivo: no control of the menu bar reads \"Generate Nothing\"\n"},
      {{"menu", "4", "--road", "com"},
       2,
       "kivo: --road is no option of menu\nUsage: kivo menu [OPTION]... TAG [DOC...]\n"
       "Try 'kivo help menu'.\n"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(testing::PrintToString(test.arguments));
    const KivoRun result = run(test.arguments);
    EXPECT_EQ(result.status, test.status);
    EXPECT_EQ(result.err, test.err);
  }
}

// A help topic is shown by the desktop's viewer; without one the run fails and gives the page's
// path instead.
TEST_F(KivoComRoadTest, AHelpTopicNobodyCanShowFailsWithThePagesPath) {
  const KivoRun unshown = run({"menu", "16"});
  EXPECT_EQ(unshown.status, 1);
  ASSERT_EQ(unshown.out.rfind((home_ / "help").string() + "/", 0), 0u) << unshown.out;
  ASSERT_EQ(unshown.out.back(), '\n');
  const std::string page = unshown.out.substr(0, unshown.out.size() - 1);
  EXPECT_TRUE(fs::is_regular_file(page)) << page;
  const std::string failure = "kivo: no desktop viewer can show " + page + "\n";
  ASSERT_GE(unshown.err.size(), failure.size());
  EXPECT_EQ(unshown.err.substr(unshown.err.size() - failure.size()), failure) << unshown.err;

  // A desktop session with a viewer: the opener is given the page.
  const fs::path opened = folder_.path() / "opened.txt";
  folder_.write("desktop/xdg-open", "#!/bin/sh\necho \"$1\" >> '" + opened.string() + "'\n");
  fs::permissions(folder_.path() / "desktop/xdg-open", fs::perms::owner_all);
  const std::string path = (folder_.path() / "desktop").string() + ":" + std::getenv("PATH");
  const KivoRun shown = run({"menu", "16"}, {{"DISPLAY", ":99"}, {"PATH", path}});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, "");
  EXPECT_EQ(shown.err, "");
  // The opener runs apart from the program; its line comes when it has run.
  for (int wait = 0; wait < 200 && readFile(opened).empty(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(readFile(opened), page + "\n");
}

// The menu's editor, wizard and link commands on a generated report, answered by a script: each
// reaches its dialog, or says why it does not work on a report.
TEST_F(KivoComRoadTest, TheMenusDialogCommandsWorkOnAReport) {
  const fs::path templatePath = folder_.path() / "projects.docx";
  fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx", templatePath);
  ASSERT_EQ(run({"register"}).status, 0);
  ASSERT_EQ(run({"generate", templatePath.string()}).status, 0);
  const std::string report = (folder_.path() / "projectsRpt.docx").string();
  struct Case {
    const char *tag;
    const char *script; // nullptr: none
    std::string err;
  };
  const Case cases[] = {
      // Generate, its first option: the document process checks the report and finds it as
      // generated.
      {"3", "tick 1638\nclick 1\nanswer OK",
       "kivo: message: The document process has finished. [OK]\n"},
      {"3", "click 2", ""},
      {"6", nullptr, ""},
      {"7", "answer OK",
       "kivo: message: The Section Wizard works on Kivo templates only; this document is no "
       "template, or it is a generated report. [OK]\n"},
      // Add a REPEAT: at the report's start no command opens an object to repeat over.
      // The blank the REPEAT was to wrap came and went: the report counts as changed.
      {"8", "click 1203\nclick 1\nanswer OK",
       "kivo: message: No command around this place opens an object to use. (Command error) "
       "[OK]\nkivo: the changes to projectsRpt.docx were not saved (--save, or --answer "
       "59100=Yes, keeps them)\n"},
      {"8", "click 2", ""},
      // The insertion point is at the report's start, in no LINK region.
      {"12", "answer OK",
       "kivo: message: The selection is not in a LINK region. (Wrong element kind) [OK]\n"},
      {"14", "click 1\nanswer OK",
       "kivo: message: The links of the document were adjusted. [OK]\n"},
  };
  // Generate, OK: the template's report is generated in its place, its former self kept beside.
  const fs::path inPlace = folder_.path() / "inplace.docx";
  fs::copy_file(templatePath, inPlace);
  const KivoRun generated = run(
      {"menu", "3", inPlace.string(), "--script", folder_.write("ok.txt", "click 1\n").string()});
  EXPECT_EQ(generated.status, 0) << generated.err;
  EXPECT_EQ(generated.err, "");
  EXPECT_TRUE(fs::exists(folder_.path() / "inplacePrev.docx"));
  EXPECT_EQ(run({"open", inPlace.string(), "--text"}).out,
            "Projects report\nThe projects folder holds:\nEntry notes.\nEntry plan.txt.\n"
            "Entry team.csv.\n\nEnd of the report.\n");
  for (const Case &test : cases) {
    SCOPED_TRACE(std::string(test.tag) + " " + (test.script ? test.script : ""));
    std::vector<std::string> arguments{"menu", test.tag, report, "--answer", "59100=No"};
    if (test.script != nullptr) {
      arguments.push_back("--script");
      arguments.push_back(folder_.write("script.txt", std::string(test.script) + "\n").string());
    }
    const KivoRun result = run(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, test.err);
  }
}

// The Section Wizard stays open for the person after the click: a script works in its window
// (its menu, its tree) until it closes it; what does not fit the window fails the run.
TEST_F(KivoComRoadTest, TheMenuOpensTheSectionWizardForAPersonsScript) {
  const fs::path templatePath = folder_.path() / "projects.docx";
  fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx", templatePath);
  ASSERT_EQ(run({"register"}).status, 0);
  const fs::path works = folder_.write("works.txt", "menu 4016\n"
                                                    "menu \"Show Problems...\"\n"
                                                    "answer OK\n"
                                                    "close\n");
  const KivoRun shown = run({"menu", "7", templatePath.string(), "--script", works.string()});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.err, "kivo: message: The commands of the template fit together. [OK]\n");

  // The first command, an OPEN, is selected: an OMIT needs a REPEAT.
  const fs::path unfit = folder_.write("unfit.txt", "menu 32004\nclose\n");
  const KivoRun refused = run({"menu", "7", templatePath.string(), "--script", unfit.string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("kivo: the script did not fit: "), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("Insert OMIT\" is disabled"), std::string::npos) << refused.err;
}

TEST_F(KivoComRoadTest, TheMenuOpensTheOptionsAndTheAboutDialog) {
  ASSERT_EQ(run({"register"}).status, 0);
  const fs::path options = folder_.write(
      "options.txt", "choose 1800 \"General\"\nset 1836 \"Out\"\ntick 1831\nclick 1\n");
  const KivoRun changed = run({"menu", "15", "--script", options.string()});
  EXPECT_EQ(changed.status, 0);
  EXPECT_EQ(changed.err, "");
  const std::string settings = readFile(user_ / "kivo.ini");
  EXPECT_NE(settings.find("\nRptSuffix=Out\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("\nRecursionIndent=TRUE\n"), std::string::npos) << settings;

  const fs::path about = folder_.write("about.txt", "click 1\n");
  const KivoRun shown = run({"menu", "31", "--script", about.string()});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.err, "");
}

} // namespace
} // namespace kivo_test
