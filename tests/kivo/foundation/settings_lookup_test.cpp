/*
 * Checks how a named setting is found: in the registry, then in the profile file of the user data
 * folder and, for config variables, in the environment last. The fixture points these sources at a
 * temporary folder through environment overrides; a test then writes registry or profile text and
 * reads it back through the lookups. The registry or the environment can name the folder that
 * holds the profile, so one source decides where the next is read. The last test does without the
 * fixture, to look settings up while no resource library is set.
 */
#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/settings_lookup.h"
#include "support/test_paths.h"

#include "host/win32/known_folders.h"
#include "host/win32/string_resources.h"
#include "shipped_resources.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The key header that registry text starts with. Its line break lets a test append lines such as
// "GenSuffix=sz:first" directly.
const std::string kProductSection = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\CORVANE SOFTWARE\\KIVOWORD]\n";

// A machine of its own: registry, Windows folder and user folders in a temporary folder, the
// shipped resource library loaded.
class SettingsTest : public ShippedResources {
protected:
  // Declared first because the overrides below build their paths from it. Members are destroyed in
  // reverse order, so the folder outlives them.
  kivo_test::TempDir dir;
  kivo_test::ScopedEnv registry{"KIVO_REGISTRY", (dir.path() / "registry.ini").string()};
  kivo_test::ScopedEnv windows{"KIVO_WINDIR", (dir.path() / "windows").string()};
  kivo_test::ScopedEnv home{"HOME", dir.path().string()};
  kivo_test::ScopedEnv data{"XDG_DATA_HOME", (dir.path() / "data").string()};
  // A USER_DATA or KIVO_HOME from the shell that runs the tests would otherwise win over the
  // defaults that some cases expect.
  kivo_test::ScopedEnv noUserData{"USER_DATA", std::nullopt};
  kivo_test::ScopedEnv noKivoHome{"KIVO_HOME", std::nullopt};

  std::string path(const std::string &relative) const { return (dir.path() / relative).string(); }
  void writeRegistry(const std::string &values) {
    dir.write("registry.ini", kProductSection + values);
  }
};

TEST_F(SettingsTest, ConfigVariablesLookInTheRegistryThenTheProfileThenTheEnvironment) {
  writeRegistry("USER_DATA=sz:" + path("user") + "\nGenSuffix=sz:FromRegistry\n");
  // GenSuffix is in the registry too, which must win. The blanks and quotes around the RptSuffix
  // value are dropped on reading.
  dir.write("user/kivo.ini", "[Settings]\nGenSuffix=FromProfile\nRptSuffix = \"FromProfile\" \n");
  kivo_test::ScopedEnv rpt("RptSuffix", "FromEnvironment");
  kivo_test::ScopedEnv level("MaxRecursionLevel", "7");
  // Set but empty still counts as defined, unlike GeneratedRptDir, which no source here sets.
  kivo_test::ScopedEnv separator("FieldSeparatorChar", "");

  struct Case {
    const char *name;
    std::string value;
    bool defined;
  };
  const std::vector<Case> cases = {
      {"GenSuffix", "FromRegistry", true}, {"gensuffix", "FromRegistry", true},
      {"RptSuffix", "FromProfile", true},  {"MaxRecursionLevel", "7", true},
      {"FieldSeparatorChar", "", true},    {"GeneratedRptDir", "", false},
      {"USER_DATA", path("user"), true},
  };
  for (const Case &c : cases) {
    KivoConfigVariable variable{KivoString(c.name)};
    EXPECT_EQ(variable.getValue(), c.value) << c.name;
    EXPECT_EQ(variable.isDefined(), c.defined) << c.name;
  }
  EXPECT_EQ(lookupSetting("MaxRecursionLevel"), "") << "lookupSetting never reads the environment";
  // A direct profile read passes by the registry's GenSuffix, and section and key match in either
  // case.
  EXPECT_EQ(readProfileSetting("settings", "genSUFFIX"), "FromProfile");
}

TEST_F(SettingsTest, TheProfileFolderComesFromTheRegistryTheEnvironmentOrTheDefault) {
  dir.write("data/kivo/kivo.ini", "[Settings]\nGenSuffix=InDefaultFolder\n");
  dir.write("env/kivo.ini", "[Settings]\nGenSuffix=InEnvironmentFolder\n");
  dir.write("reg/kivo.ini", "[Settings]\nGenSuffix=InRegistryFolder\n");
  EXPECT_EQ(lookupSetting("GenSuffix"), "InDefaultFolder");
  {
    kivo_test::ScopedEnv userData("USER_DATA", path("env"));
    EXPECT_EQ(lookupSetting("GenSuffix"), "InEnvironmentFolder");
    // USER_DATA is still set in the environment here, which shows that the registry is asked
    // first.
    writeRegistry("USER_DATA=sz:" + path("reg") + "\n");
    EXPECT_EQ(lookupSetting("GenSuffix"), "InRegistryFolder");
  }
}

TEST_F(SettingsTest, TheProfileFolderSettingFoundNowhereEndsTheLookup) {
  // The profile names its own folder; finding that folder must not read the profile again.
  dir.write("data/kivo/kivo.ini", "[Settings]\nUSER_DATA=" + path("elsewhere") + "\n");
  EXPECT_EQ(lookupSetting("USER_DATA"), path("elsewhere"));
  EXPECT_EQ(lookupSetting("Unknown"), "");
  // The folder lookup leaves the profile out, so it gives the default folder although the profile
  // has a USER_DATA line.
  EXPECT_EQ(folderSetting("USER_DATA"), path("data/kivo"));
}

TEST_F(SettingsTest, AFreshMachineResolvesTheHomeAndUserDataFolders) {
  KivoConfigVariable kivoHome{KivoString("KIVO_HOME")};
  EXPECT_TRUE(kivoHome.isDefined());
  // Paths compare element by element, so a doubled slash makes no difference, and lexically_normal
  // resolves dot parts in the expected path.
  EXPECT_EQ(std::filesystem::path(kivoHome.getValue().str()),
            std::filesystem::path(std::string(KIVO_BINARY_DIR) + "/home").lexically_normal());
  KivoConfigVariable userData{KivoString("USER_DATA")};
  EXPECT_TRUE(userData.isDefined());
  EXPECT_EQ(userData.getValue(), path("data/kivo"));

  kivo_test::ScopedEnv override("KIVO_HOME", "/opt/kivo");
  EXPECT_EQ(KivoConfigVariable(KivoString("KIVO_HOME")).getValue(), "/opt/kivo");
  writeRegistry("KIVO_HOME=sz:/srv/kivo\n");
  EXPECT_EQ(KivoConfigVariable(KivoString("KIVO_HOME")).getValue(), "/srv/kivo");
}

TEST_F(SettingsTest, ConfigVariableNamingRules) {
  writeRegistry("GenSuffix=sz:first\n");
  KivoConfigVariable variable{KivoString("GenSuffix")};
  EXPECT_EQ(variable.getValue(), "first");

  writeRegistry("GenSuffix=sz:second\n");
  variable.setName("GenSuffix");
  EXPECT_EQ(variable.getValue(), "first") << "the same name is not looked up again";
  // An empty name keeps the value and the defined state. It also makes the next setName a change
  // of name, so GenSuffix is looked up again and gives "second".
  variable.setName("");
  EXPECT_EQ(variable.getName(), "");
  EXPECT_EQ(variable.getValue(), "first");
  EXPECT_TRUE(variable.isDefined());
  variable.setName("GenSuffix");
  EXPECT_EQ(variable.getValue(), "second");

  KivoConfigVariable empty{KivoString("")};
  EXPECT_EQ(empty.getValue(), "");
  EXPECT_FALSE(empty.isDefined());
  EXPECT_FALSE(KivoConfigVariable().isDefined());

  // The lookup happens on construction: this object is made before the environment variable exists
  // and stays undefined afterwards.
  KivoConfigVariable undefined{KivoString("NotSetAnywhere")};
  kivo_test::ScopedEnv set("NotSetAnywhere", "");
  KivoConfigVariable definedEmpty{KivoString("NotSetAnywhere")};
  EXPECT_FALSE(undefined.isDefined());
  EXPECT_TRUE(definedEmpty.isDefined());
  // Equal although just one of them is defined, so the defined state takes no part in the
  // comparison.
  EXPECT_TRUE(undefined == definedEmpty);
  KivoConfigVariable copy = variable;
  EXPECT_TRUE(copy == variable);
  EXPECT_TRUE(copy != definedEmpty);
}

TEST_F(SettingsTest, RegistryDataIsReadAsATextWhateverItsType) {
  // 0x41 is the letter A. The dword is stored low byte first as 41 00 00 00, so as a text it ends
  // after "A"; the zero in 41,00,42 likewise ends that text before the B.
  writeRegistry("Number=dword:00000041\nBytes=hex:41,42\nEmbedded=hex:41,00,42\n");
  EXPECT_EQ(readRegistrySetting("Number"), "A");
  EXPECT_EQ(readRegistrySetting("Bytes"), "AB");
  EXPECT_EQ(readRegistrySetting("Embedded"), "A");
  EXPECT_EQ(readRegistrySetting("Missing"), "");
  std::filesystem::remove(path("registry.ini"));
  EXPECT_EQ(readRegistrySetting("Number"), "");
}

TEST_F(SettingsTest, WritesGoToTheUserDataProfileAndNeverToTheRoot) {
  // The test has put nothing in data/kivo yet, so the write has to produce the folder as well as
  // the file.
  ASSERT_TRUE(writeProfileSetting("Settings", "GenSuffix", "Gen"));
  EXPECT_EQ(kivo_test::readFile(path("data/kivo/kivo.ini")), "[Settings]\nGenSuffix=Gen\n");
  EXPECT_EQ(lookupSetting("GenSuffix"), "Gen");

  // From here the registry names another folder. The exact match below shows that GenSuffix is not
  // carried over to the new profile.
  writeRegistry("USER_DATA=sz:" + path("user") + "\n");
  ASSERT_TRUE(writeProfileSetting("Settings", "RptSuffix", "Rpt"));
  EXPECT_EQ(kivo_test::readFile(path("user/kivo.ini")), "[Settings]\nRptSuffix=Rpt\n");
}

TEST_F(SettingsTest, TheProfileFlagIsReadFromTheWindowsFolder) {
  // This is the Windows folder, not the user data folder of the other profile calls. Of these
  // values 1 reads as true, while 0, a word and a missing key read as false.
  dir.write("windows/kivo.ini", "[Settings]\nOn=1\nOff=0\nWord=yes\n");
  EXPECT_TRUE(readProfileFlag("On"));
  EXPECT_FALSE(readProfileFlag("Off"));
  EXPECT_FALSE(readProfileFlag("Word"));
  EXPECT_FALSE(readProfileFlag("Missing"));
}

// Before the resource library is loaded the module's own table has no profile section name,
// so only the registry answers.
TEST(SettingsBeforeResources, LookupReadsTheRegistryOnly) {
  kivo_test::TempDir dir;
  kivo_test::ScopedEnv registry{"KIVO_REGISTRY", (dir.path() / "registry.ini").string()};
  kivo_test::ScopedEnv data{"XDG_DATA_HOME", (dir.path() / "data").string()};
  // The current resource handle outlives a single test, so it is cleared here and the result does
  // not depend on the order of the tests.
  host::win32::SetResourceHandle(nullptr);
  dir.write("registry.ini", kProductSection + "InRegistry=sz:yes\n");
  // The file lies in the default profile folder, so the empty answer for InProfile does not come
  // from a missing file.
  dir.write("data/kivo/kivo.ini", "[Settings]\nInProfile=yes\n");
  EXPECT_EQ(lookupSetting("InRegistry"), "yes");
  EXPECT_EQ(lookupSetting("InProfile"), "");
}

} // namespace
