/*
 * Checks where settings are kept and how they are read and written, in the INI file and in the
 * registry. A temporary folder holds a text file that stands in for the registry, and environment
 * variables point the code at it, so no real settings are touched. Tests write the registry text
 * first and then call the functions, which pick up the new content on the next call.
 */
#include "kivo/foundation/options_settings.h"

#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

const std::string productSection = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\CORVANE SOFTWARE\\KIVOWORD]\n";

class OptionsSettingsTest : public testing::Test {
protected:
  // Must stay the first member: the variables below build their values from its path, and members
  // are initialised in the order of declaration. They are also destroyed before it.
  kivo_test::TempDir dir;
  kivo_test::ScopedEnv registry{"KIVO_REGISTRY", (dir.path() / "registry.ini").string()};
  kivo_test::ScopedEnv data{"XDG_DATA_HOME", (dir.path() / "data").string()};
  kivo_test::ScopedEnv noUserData{"USER_DATA", std::nullopt};
  kivo_test::ScopedEnv noKivoHome{"KIVO_HOME", std::nullopt};

  std::string path(const std::string &relative) const { return (dir.path() / relative).string(); }
};

// USER_DATA wins when it is set and differs from KIVO_HOME. When it is missing or empty, the
// folder is "kivo" under XDG_DATA_HOME, even if KIVO_HOME is set. When both name the same folder,
// that folder is used.
TEST_F(OptionsSettingsTest, SettingsFolderPrefersADistinctUserFolder) {
  struct Case {
    std::string registryValues;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"KIVO_HOME=sz:/opt/kivo\nUSER_DATA=sz:/opt/kivo\n", "/opt/kivo"},
      {"KIVO_HOME=sz:/opt/kivo\nUSER_DATA=sz:/home/u/kivo\n", "/home/u/kivo"},
      {"KIVO_HOME=sz:/opt/kivo\n", path("data/kivo")},
      {"KIVO_HOME=sz:/opt/kivo\nUSER_DATA=sz:\n", path("data/kivo")},
      {"", path("data/kivo")},
  };
  for (const Case &c : cases) {
    dir.write("registry.ini", productSection + c.registryValues);
    EXPECT_EQ(settingsFolder(), c.expected) << c.registryValues;
  }
  // Without a per-user folder anywhere, the installation folder serves, never the root.
  dir.write("registry.ini", productSection + "KIVO_HOME=sz:/opt/kivo\nUSER_DATA=sz:\n");
  // These two hide the values in force until the end of the test, leaving KIVO_HOME in the
  // registry as the one usable source.
  kivo_test::ScopedEnv emptyData("XDG_DATA_HOME", "");
  kivo_test::ScopedEnv emptyHome("HOME", "");
  EXPECT_EQ(settingsFolder(), "/opt/kivo");
}

// The test never creates the user folder, so setIniSetting has to make it together with kivo.ini.
// Section and key are found without regard to letter case, and a setting not yet written reads as
// empty.
TEST_F(OptionsSettingsTest, IniSettingsLiveInTheSettingsFolder) {
  dir.write("registry.ini", productSection + "USER_DATA=sz:" + path("user") + "\n");
  EXPECT_EQ(getIniSetting("Settings", "GenSuffix"), "");
  ASSERT_TRUE(setIniSetting("Settings", "GenSuffix", "Gen"));
  EXPECT_EQ(kivo_test::readFile(path("user/kivo.ini")), "[Settings]\nGenSuffix=Gen\n");
  EXPECT_EQ(getIniSetting("SETTINGS", "gensuffix"), "Gen");

  // Reading returns at most 254 characters, so the end of a longer value is lost without an error.
  ASSERT_TRUE(setIniSetting("Settings", "Long", std::string(300, 'x')));
  EXPECT_EQ(getIniSetting("Settings", "Long"), std::string(254, 'x'));
}

// An empty value name reads the key's default value, written "@" in the file. A value that does
// not fit is refused and not cut: "/docs" needs 6 bytes with its terminator, so a buffer of 3
// makes the call fail.
TEST_F(OptionsSettingsTest, RegistryValuesOfOtherKeys) {
  dir.write("registry.ini", "[HKEY_CLASSES_ROOT\\Word.Application.9]\n@=sz:Word 9\n"
                            "[HKEY_CURRENT_USER\\Software\\Word\\Options]\nDOC-PATH=sz:/docs\n" +
                                productSection + "Fits=sz:" + std::string(254, 'a') +
                                "\nTooLong=sz:" + std::string(255, 'b') + "\n");
  char buffer[64];
  ASSERT_TRUE(readRegistryValue(host::win32::HKEY_CLASSES_ROOT, "Word.Application.9", "", buffer,
                                sizeof buffer));
  EXPECT_STREQ(buffer, "Word 9");
  ASSERT_TRUE(readRegistryValue(host::win32::HKEY_CURRENT_USER, "Software\\Word\\Options",
                                "DOC-PATH", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "/docs");
  EXPECT_FALSE(readRegistryValue(host::win32::HKEY_CLASSES_ROOT, "Word.Application.8", "", buffer,
                                 sizeof buffer));
  EXPECT_FALSE(readRegistryValue(host::win32::HKEY_CURRENT_USER, "Software\\Word\\Options",
                                 "DOC-PATH", buffer, 3));

  // Here 254 characters still fit and 255 give an empty text, unlike the INI reader, which
  // shortens. A value that is too long therefore looks the same as a missing one.
  EXPECT_EQ(readKivoRegistryValue("Fits"), std::string(254, 'a'));
  EXPECT_EQ(readKivoRegistryValue("TooLong"), "");
  EXPECT_EQ(readKivoRegistryValue("Missing"), "");

  host::win32::HKEY key = 0;
  // Success fills in the handle, which the caller must close. Writing through it shows that the
  // key was not opened for reading alone.
  ASSERT_TRUE(openRegistryKey(host::win32::HKEY_CLASSES_ROOT, "Word.Application.9", key));
  const char text[] = "changed";
  EXPECT_EQ(host::win32::RegSetValueEx(key, nullptr, 0, host::win32::REG_SZ,
                                       reinterpret_cast<const host::win32::BYTE *>(text),
                                       sizeof text),
            host::win32::ERROR_SUCCESS)
      << "opened with all access rights";
  host::win32::RegCloseKey(key);
  // Opening does not create a key that is not there.
  EXPECT_FALSE(openRegistryKey(host::win32::HKEY_CLASSES_ROOT, "Missing.Class", key));
}

} // namespace
