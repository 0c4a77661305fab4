// The settings a new user and an upgraded user get: the shipped kivo.ini sets nothing, so the
// environment has its say; a per-user copy still as an earlier version shipped it is replaced at
// start-up, a copy its user changed is kept; Options shows and writes what the copy holds.
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

// The kivo.ini the version before this one shipped and copied into every user folder.
const fs::path kEarlierShipped =
    std::string(KIVO_SOURCE_DIR) + "/tests/host/app/fixtures/kivo_ini_shipped_earlier.ini";

class KivoSettingsTest : public KivoMenuTest {
protected:
  // Generates people.docx (a copy of the folder report) with the suffix the environment gives.
  KivoRun generateWithSuffixOut() {
    const fs::path templatePath = folder_.path() / "people.docx";
    fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx", templatePath,
                  fs::copy_options::overwrite_existing);
    return run({"generate", templatePath.string()}, {{"RptSuffix", "Out"}});
  }

  void writeUserSettings(const std::string &text) {
    fs::create_directories(user_);
    std::ofstream(user_ / "kivo.ini", std::ios::binary) << text;
  }
};

TEST_F(KivoSettingsTest, TheEnvironmentNamesTheReportForANewAndForAnUpgradedUser) {
  const std::string earlier = readFile(kEarlierShipped);
  ASSERT_NE(earlier.find("\nRptSuffix=Rpt\n"), std::string::npos);
  struct Case {
    const char *name;
    bool fresh; // no user folder yet, else the earlier version's copy in it
  };
  for (const Case test : {Case{"a new user", true}, Case{"a user of the earlier version", false}}) {
    SCOPED_TRACE(test.name);
    fs::remove_all(user_);
    if (!test.fresh)
      writeUserSettings(earlier);
    const KivoRun generated = generateWithSuffixOut();
    EXPECT_EQ(generated.status, 0) << generated.err;
    EXPECT_EQ(generated.out, (folder_.path() / "peopleOut.docx").string() + "\n");
    EXPECT_EQ(readFile(user_ / "kivo.ini"), readFile(home_ / "kivo.ini"));
  }
}

TEST_F(KivoSettingsTest, ACopyItsUserChangedIsKeptAndWinsOverTheEnvironment) {
  std::string changed = readFile(kEarlierShipped);
  changed.replace(changed.find("\nRptSuffix=Rpt\n"), 15, "\nRptSuffix=Mine\n");
  writeUserSettings(changed);
  const KivoRun generated = generateWithSuffixOut();
  EXPECT_EQ(generated.status, 0) << generated.err;
  EXPECT_EQ(generated.out, (folder_.path() / "peopleMine.docx").string() + "\n");
  EXPECT_EQ(readFile(user_ / "kivo.ini"), changed);
}

TEST_F(KivoSettingsTest, OptionsShowsAndWritesWhatTheUsersCopyHolds) {
  ASSERT_EQ(run({"register"}).status, 0);
  // OK on the general page as shown: a fresh copy holds no report suffix, and none is written.
  const fs::path asShown = folder_.write("as-shown.txt", "choose 1800 \"General\"\nclick 1\n");
  const KivoRun shown = run({"menu", "15", "--script", asShown.string()});
  EXPECT_EQ(shown.status, 0) << shown.err;
  std::string settings = readFile(user_ / "kivo.ini");
  EXPECT_NE(settings.find("\nRptSuffix=\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("\nMaxRecursionLevel=\n"), std::string::npos) << settings;
  EXPECT_EQ(generateWithSuffixOut().out, (folder_.path() / "peopleOut.docx").string() + "\n");

  // A suffix the copy holds is the one the dialog shows: typing at the box's start keeps it.
  writeUserSettings("[Settings]\nRptSuffix=Mine\n");
  const fs::path appended =
      folder_.write("appended.txt", "choose 1800 \"General\"\ntype 1836 \"2\"\nclick 1\n");
  ASSERT_EQ(run({"menu", "15", "--script", appended.string()}).status, 0);
  settings = readFile(user_ / "kivo.ini");
  EXPECT_NE(settings.find("\nRptSuffix=2Mine\n"), std::string::npos) << settings;
}

} // namespace
} // namespace kivo_test
