// The start-up environment in process: the user's folders and ini copy, the log file taking
// over the process's streams, and the domain loading with its hooks.
#include "kivo/domain/domain_registry.h"
#include "kivo/shell/shell_fixture.h"
#include "kivo/shell/startup_environment.h"
#include "kivo/shell/startup_hooks.h"

#include "host/ui/message_box_script.h"

#include <fstream>
#include <iostream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

TEST_F(ShellTest, UserFolderDeepBelowTheNearestFolderIsMadeWithItsParents) {
  // None of the three levels exists yet, so the nearest existing folder is the temporary one. Both
  // the member and USER_DATA have to change: the code under test reads the setting, the checks
  // below read user_.
  user_ = folder_.path() / "a/b/c";
  ScopedEnv user("USER_DATA", user_.string());
  KivoStatus status;
  EXPECT_EQ(createUserFolders(status), 1);
  for (const char *made : {"a", "a/b", "a/b/c", "a/b/c/logs", "a/b/c/temp"})
    EXPECT_TRUE(fs::is_directory(folder_.path() / made)) << made;
  EXPECT_EQ(readFile(user_ / "kivo.ini"), readFile(home_ / "kivo.ini"));
  EXPECT_TRUE(shownMessageIds().empty());
}

TEST_F(ShellTest, AnExistingIniCopyIsNeverOverwritten) {
  // The text differs from the shipped kivo.ini, so a copy made over it would show. Writing it also
  // makes the user folder, which covers the road where the folder is already there.
  folder_.write("user/kivo.ini", "[Settings]\nRptSuffix=Mine\n");
  KivoStatus status;
  EXPECT_EQ(createUserFolders(status), 1);
  EXPECT_EQ(readFile(user_ / "kivo.ini"), "[Settings]\nRptSuffix=Mine\n");
}

TEST_F(ShellTest, FolderFailuresShowOneMessageEach) {
  struct Case {
    const char *name;
    std::optional<std::string> user; // relative to the test folder
    bool removeIni;
    bool fileInTheWay;
    unsigned message;
  };
  // The cases share one home and run in this order. The one that removes kivo.ini comes last
  // because nothing puts the file back, and a case after it would fail for that reason instead of
  // its own.
  const Case cases[] = {
      {"no user folder setting", std::string(), false, false, 40185},
      {"a file where the folder goes", "blocked/user", false, true, 40170},
      {"no ini file in the home folder", "fresh", true, false, 40188},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    host::ui::ResetMessageBoxes();
    // A plain file named "blocked" makes the folder "blocked/user" impossible to create.
    if (test.fileInTheWay)
      folder_.write("blocked", "a file");
    if (test.removeIni)
      fs::remove(home_ / "kivo.ini");
    // An empty name is passed on as an empty setting; joined to the test folder it would give that
    // folder's own path and the case would test something else.
    ScopedEnv user("USER_DATA",
                   test.user->empty() ? std::string() : (folder_.path() / *test.user).string());
    KivoStatus status;
    EXPECT_EQ(createUserFolders(status), 0);
    // Comparing the whole list checks the id and also that no second box followed the first.
    EXPECT_EQ(shownMessageIds(), std::vector<unsigned>{test.message});
  }
}

TEST_F(ShellTest, TheHomeFolderServingAsUserFolderIsLeftAlone) {
  // With both settings naming one folder, the call still answers 1 but adds no logs or temp folder
  // to the home.
  ScopedEnv user("USER_DATA", home_.string());
  KivoStatus status;
  EXPECT_EQ(createUserFolders(status), 1);
  EXPECT_FALSE(fs::exists(home_ / "logs"));
  EXPECT_FALSE(fs::exists(home_ / "temp"));
}

TEST_F(ShellTest, TheLogFileIsAppendedToWithASeparatorAtEachOpening) {
  fs::create_directories(user_ / "logs");
  folder_.write("user/logs/kivo.log", "an earlier run\n");
  {
    // The block ends before the log is read, so the guard's destructor has flushed both streams
    // into the file and given the descriptors back. The second block then opens the same log anew.
    KeptStreams kept;
    openLogFile();
    std::cout << "first" << std::endl;
    std::cerr << "second" << std::endl;
  }
  {
    KeptStreams kept;
    openLogFile();
    std::cout << "third" << std::endl;
  }
  const Lines log = lines(user_ / "logs/kivo.log");
  // One earlier line, a separator, "first" and "second", another separator and "third" make six.
  // The size is asserted because the fixed indexes below would otherwise run past the end.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0], "an earlier run");
  // rfind with start position 0 can match only at the beginning, so this is a prefix test; the
  // rest of the separator line is left open.
  EXPECT_EQ(log[1].rfind("-------- ", 0), 0u) << log[1];
  EXPECT_EQ((Lines{log[2], log[3], log[5]}), (Lines{"first", "second", "third"}));
  EXPECT_EQ(log[4].rfind("-------- ", 0), 0u) << log[4];
}

TEST_F(ShellTest, ALogThatCannotBeOpenedLeavesTheStreamsWhereTheyWere) {
  // No "logs" folder: the open fails.
  testing::internal::CaptureStdout();
  {
    // Made after the capture has begun, so the descriptors it keeps and restores are the captured
    // ones. The text must arrive there, which shows that the failed open redirected nothing.
    KeptStreams kept;
    openLogFile();
    std::cout << "still here" << std::flush;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "still here");
  EXPECT_FALSE(fs::exists(user_ / "logs/kivo.log"));
}

// Hooks set for one test and put back after it.
class HookedDomainsTest : public ShellTest {
protected:
  void TearDown() override {
    // Hooks set by a test refer to its local variables, which are gone by now, so they are
    // replaced before anything else runs. The registry is shared by the whole process and has to
    // be emptied for the next test, while the resource library is still loaded.
    installStartupHooks(startupHooks());
    KivoDomainRegistry::instance().deleteAll();
    ShellTest::TearDown();
  }
};

TEST_F(HookedDomainsTest, EachFailedSchemaIsLoggedAndShownInListOrder) {
  std::vector<std::string> order;
  startupHooks().registerWordDomain = [&](KivoStatus &) { order.push_back("Word"); };
  // Stands in for the schema loading and reports a failure, a success and a failure. Two boxes are
  // expected for the three statuses, so the good one in the middle must pass silently.
  startupHooks().loadDomainSchemas = [&](QX_TUnboundedSequence<KivoStatus> &statuses) {
    // The built-in domains are there for the schema files to extend.
    KivoStatus found;
    KivoDomainRegistry::instance().findDomain(found, KivoString("FileSys"));
    order.push_back(found.isOk() ? "schemas after FileSys" : "schemas without FileSys");
    statuses.Append(KivoStatus(62, KivoString("first.dom is faulty")));
    statuses.Append(KivoStatus());
    statuses.Append(KivoStatus(53, KivoString("second.dom has no library")));
  };
  testing::internal::CaptureStdout();
  KivoStatus status;
  loadDomains(status);
  const std::string out = testing::internal::GetCapturedStdout();
  // The word hook runs first, and the built-in domains are already registered when the schema hook
  // is called.
  EXPECT_EQ(order, (std::vector<std::string>{"Word", "schemas after FileSys"}));
  EXPECT_NE(out.find(": first.dom is faulty\n"), std::string::npos) << out;
  EXPECT_LT(out.find("first.dom"), out.find("second.dom"));
  const auto boxes = host::ui::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].messageId, 40168u);
  EXPECT_NE(boxes[0].text.find("first.dom is faulty"), std::string::npos);
  EXPECT_NE(boxes[1].text.find("second.dom has no library"), std::string::npos);
  // Schema failures are reported but do not fail the loading as a whole, unlike a faulty
  // DOMAIN.EXT in the next test.
  EXPECT_TRUE(status.isOk());
}

TEST_F(HookedDomainsTest, AFaultyExtensionFileIsLoggedShownAndKeptInTheStatus) {
  // The home folder already exists from SetUp, so this file lies where the loading looks for site
  // extensions. The hooks are left as they are here.
  folder_.write("home/domains/DOMAIN.EXT", "this is no extension file {\n");
  testing::internal::CaptureStdout();
  KivoStatus status;
  loadDomains(status);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(status.isOk());
  // The same message must reach the log and the caller's status, so the text is taken from the
  // status instead of being spelled out.
  EXPECT_NE(out.find(status.getMessage().str()), std::string::npos) << out;
  EXPECT_EQ(shownMessageIds(), std::vector<unsigned>{40167});
}

} // namespace
} // namespace kivo_test
