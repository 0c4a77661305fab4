/*
 * Checks that a help command looks up its topic key in help/help.ini under the folder KIVO_HOME
 * names, then either opens the listed file through the shell or shows a warning box. The fixture
 * points KIVO_HOME at one temporary folder for the whole suite, and each test writes the index and
 * pages it wants before asking for help. Results are read back from two recorders, the message
 * boxes shown and the shell open calls. A separate test covers the INI reader on its own.
 */
#include "kivo/foundation/context_help.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/messages.h"

#include "host/ui/message_box_script.h"
#include "host/win32/shell.h"
#include "shipped_resources.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

using kivo_test::ScopedEnv;
using kivo_test::TempDir;

namespace {

// The help folder is fixed at the first request of the process, so every test of the suite
// shares one installation folder and rewrites its index as it needs.
class ContextHelp : public ShippedResources {
protected:
  // The folder has to exist before the variable is set, because the variable takes its value from
  // the folder's path.
  static void SetUpTestSuite() {
    home = std::make_unique<TempDir>();
    homeVariable = std::make_unique<ScopedEnv>("KIVO_HOME", home->path().string());
  }
  // The variable goes first, so KIVO_HOME never names a folder object that is already gone.
  static void TearDownTestSuite() {
    homeVariable.reset();
    home.reset();
  }
  // The shell calls and the help folder outlive a single test because the suite shares them.
  // Without this clearing, an index or an opened file from an earlier test would show up in the
  // next one.
  void SetUp() override {
    ShippedResources::SetUp();
    host::win32::clearShellOpenCalls();
    std::filesystem::remove_all(home->path() / "help");
  }

  static std::string helpFolder() { return (home->path() / "help").string() + "/"; }
  static void writeIndex(const std::string &entries) {
    home->write("help/help.ini", "[Topics]\n" + entries);
  }
  // Builds the full box text: the message, a blank, then the text of status code 63 in
  // parentheses, since the suffix message is "(%1)".
  static std::string warning(const std::string &message) {
    return message + " " + loadString(kMsgStatusCodeSuffix, statusCodeText(63)).str();
  }
  static std::vector<std::string> shownTexts() {
    std::vector<std::string> texts;
    for (const auto &box : host::ui::ShownMessageBoxes())
      texts.push_back(box.text);
    return texts;
  }
  static std::vector<std::string> openedFiles() {
    std::vector<std::string> files;
    for (const auto &call : host::win32::shellOpenCalls())
      files.push_back(call.file);
    return files;
  }

  static std::unique_ptr<TempDir> home;
  static std::unique_ptr<ScopedEnv> homeVariable;
};

std::unique_ptr<TempDir> ContextHelp::home;
std::unique_ptr<ScopedEnv> ContextHelp::homeVariable;

// The first request runs with no index at all, the second with an index that lacks the wanted key.
// Both give the same kind of warning, and neither reaches the shell.
TEST_F(ContextHelp, AMissingIndexOrEntryNamesTheTopicKey) {
  showRepeatHelp();
  writeIndex("LimitCommand=limit.html\n");
  showDisplayHelp();
  EXPECT_EQ(shownTexts(),
            (std::vector<std::string>{
                warning("The help index has no entry for the topic RepeatCommand"),
                warning("The help index has no entry for the topic DisplayCommand")}));
  EXPECT_TRUE(openedFiles().empty());
}

TEST_F(ContextHelp, AnEntryWithoutItsFileNamesTheFullPath) {
  writeIndex("Generate=generate.html\n");
  showGenerateHelp();
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{warning(
                              "The help file does not exist: " + helpFolder() + "generate.html")}));
}

// Entries are relative to the help folder and may hold blanks or a subfolder. The flag of
// showOpenHelp picks between the keys OpenCommandOptions (true) and OpenCommand (false).
TEST_F(ContextHelp, APresentFileOpensThroughTheShell) {
  writeIndex("OpenCommandOptions=open options.html\nOpenCommand=sub/open.html\n"
             "RepeatCommand=repeat.html\n");
  home->write("help/open options.html", "<p>options</p>");
  home->write("help/sub/open.html", "<p>open</p>");
  home->write("help/repeat.html", "<p>repeat</p>");
  showOpenHelp(true);
  showOpenHelp(false);
  showCommandHelp();
  EXPECT_TRUE(shownTexts().empty());
  EXPECT_EQ(openedFiles(), (std::vector<std::string>{helpFolder() + "open options.html",
                                                     helpFolder() + "sub/open.html",
                                                     helpFolder() + "repeat.html"}));
}

// The second folder holds a complete index and page, so a fresh look at KIVO_HOME would succeed
// there. Both calls must still open the page from the suite's folder.
TEST_F(ContextHelp, TheHelpFolderIsTakenOnce) {
  writeIndex("AddCommand=add.html\n");
  home->write("help/add.html", "");
  showAddCommandHelp();
  TempDir elsewhere;
  elsewhere.write("help/help.ini", "[Topics]\nAddCommand=add.html\n");
  elsewhere.write("help/add.html", "");
  ScopedEnv moved("KIVO_HOME", elsewhere.path().string());
  showAddCommandHelp();
  EXPECT_EQ(openedFiles(),
            (std::vector<std::string>{helpFolder() + "add.html", helpFolder() + "add.html"}));
}

// Section and key match without regard to letter case, and the blanks around the equals sign are
// dropped: "s" and "KEY" find "key = value" under [S]. A missing key and a missing file both give
// an empty text.
TEST(ReadIniString, ReadsTheKeyOrGivesEmpty) {
  TempDir folder;
  const std::string file = folder.write("x.ini", "[S]\nkey = value\n").string();
  EXPECT_EQ(readIniString(KivoString(file), "s", "KEY"), "value");
  EXPECT_EQ(readIniString(KivoString(file), "S", "other"), "");
  EXPECT_EQ(readIniString(KivoString(file + ".missing"), "S", "key"), "");
}

} // namespace
