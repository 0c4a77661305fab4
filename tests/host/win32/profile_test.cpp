/*
 * Tests reading, listing and editing of INI files through the Windows profile calls. The fixture
 * writes one sample file and points the Windows folder into a temporary directory, so that bare
 * file names and win.ini resolve there. Reading tests go through a helper that turns the raw
 * buffer and the answered length into a string, and listing tests turn zero-separated lists into
 * readable text. Writing tests compare the whole file byte for byte, which also proves that
 * untouched lines, their order and their line ends survive.
 */
#include "host/win32/profile.h"

#include "host/win32/known_folders.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>

using namespace host::win32;

namespace {

// The lines serve the tests below: blanks, quotes, duplicates, comments, numbers, a line without
// '=' and a section name repeated in another case. The literal is split after \xB1 because the
// following 'b' would otherwise be taken as another digit of the hex escape.
const char *const sample = "; settings of the test\n"
                           "[Settings]\n"
                           "  Name = Value with spaces  \n"
                           "Quoted = \"  padded  \"\n"
                           "Single='x'\n"
                           "Mismatch=\"abc'\n"
                           "Empty=\n"
                           "dup=first\n"
                           "dup=second\n"
                           ";Commented=no\n"
                           "Unicode=a\xC3\xB1"
                           "b\n"
                           "Number=42\n"
                           "Hex=0x1f\n"
                           "Leading=12abc\n"
                           "Negative=-1\n"
                           "Words=abc\n"
                           "bare line\n"
                           "\n"
                           "[settings]\n"
                           "Other=in a later section of the same name\n"
                           "[Intl]\n"
                           "sLanguage=JPNX\n";

class ProfileTest : public ::testing::Test {
protected:
  // This member has to stay first: members are initialised in the order of declaration, and the
  // two below use its path.
  kivo_test::TempDir dir;
  kivo_test::ScopedEnv windows{"KIVO_WINDIR", (dir.path() / "windows").string()};
  std::string file = dir.write("sample.ini", sample).string();

  std::string read(const char *section, const char *key, const char *defaultValue, DWORD size,
                   DWORD *answer = nullptr, const std::string &from = "") {
    // The buffer is filled with '#' and cut to the answered length, so an answer that is too long
    // shows up in the comparison. An empty path stands for the sample file, and the default text
    // may be null.
    std::string buffer(size + 1, '#');
    DWORD copied = GetPrivateProfileString(section, key, defaultValue, buffer.data(), size,
                                           (from.empty() ? file : from).c_str());
    if (answer)
      *answer = copied;
    return buffer.substr(0, copied);
  }
  // The list a listing call returns, items joined by '|'.
  static std::string listOf(const char *buffer, DWORD answer) {
    // In a complete list the answer counts the zero after each item but not the extra one that
    // ends the list, so the joined text also ends with '|'.
    std::string items(buffer, answer);
    std::replace(items.begin(), items.end(), '\0', '|');
    return items;
  }
};

// A file's parse may be kept between reads; what is read is always the file as it is now.
TEST_F(ProfileTest, ReadsTheFileAsItIsNowWhateverWasReadBefore) {
  const std::filesystem::path live = dir.write("live.ini", "[S]\nk=1\n");
  // The default "gone" cannot be confused with a stored value, so it shows when the file or key
  // was not found.
  const auto value = [&] { return read("S", "k", "gone", 100, nullptr, live.string()); };
  EXPECT_EQ(value(), "1");
  // Rewritten in place at once to the same size: within the tick that file times advance by.
  dir.write("live.ini", "[S]\nk=2\n");
  EXPECT_EQ(value(), "2");
  // A file long unchanged, read, then changed.
  std::filesystem::last_write_time(live, std::filesystem::last_write_time(live) -
                                             std::chrono::seconds(10));
  EXPECT_EQ(value(), "2");
  dir.write("live.ini", "[S]\nk=3\n");
  EXPECT_EQ(value(), "3");
  // A change made through the API has to be seen by the next read just like one made directly to
  // the file.
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "4", live.c_str()));
  EXPECT_EQ(value(), "4");
  std::filesystem::remove(live);
  EXPECT_EQ(value(), "gone");
}

TEST_F(ProfileTest, ReadsValuesWithTheWindowsRules) {
  struct Case {
    const char *section, *key, *defaultValue;
    DWORD size;
    std::string expected;
  };
  // The size counts the terminator: 6 leaves room for the five letters of "Value". For "Unicode",
  // 3 leaves two bytes, enough for 'a' and half of the two-byte character, so only 'a' is
  // returned; 4 fits both. Matching quotes are removed with their inner blanks kept, mismatched
  // ones stay, the first duplicate wins, and a default loses its trailing blanks. An empty value
  // is still a value and does not bring in the default.
  const std::vector<Case> cases = {
      {"Settings", "Name", "d", 100, "Value with spaces"},
      {"SETTINGS", "name", "d", 100, "Value with spaces"},
      {"Settings", "Quoted", "d", 100, "  padded  "},
      {"Settings", "Single", "d", 100, "x"},
      {"Settings", "Mismatch", "d", 100, "\"abc'"},
      {"Settings", "Empty", "d", 100, ""},
      {"Settings", "dup", "d", 100, "first"},
      {"Settings", "Commented", "d", 100, "d"},
      {"Settings", "Other", "d", 100, "d"}, // only the first section of a name counts
      {"Settings", "Missing", "dflt  ", 100, "dflt"},
      {"Settings", "Missing", nullptr, 100, ""},
      {"Nowhere", "Name", "d", 100, "d"},
      {"Settings", "Name", "d", 6, "Value"},
      {"Settings", "Unicode", "d", 3, "a"}, // never cut inside a character
      {"Settings", "Unicode", "d", 4, "a\xC3\xB1"},
      {"Intl", "sLanguage", "", 4, "JPN"},
  };
  for (const Case &c : cases) {
    DWORD answer = 0;
    EXPECT_EQ(read(c.section, c.key, c.defaultValue, c.size, &answer), c.expected)
        << c.section << "/" << c.key << " size " << c.size;
    // The answer is the number of bytes copied, without the terminator, even when the value was
    // cut.
    EXPECT_EQ(answer, c.expected.size());
  }
  EXPECT_EQ(read("Settings", "Name", "default", 100, nullptr, (dir.path() / "none.ini").string()),
            "default");
  // A size of 0 leaves no room even for a terminator, so the buffer must not be touched.
  char untouched = '#';
  EXPECT_EQ(GetPrivateProfileString("Settings", "Name", "", &untouched, 0, file.c_str()), 0u);
  EXPECT_EQ(untouched, '#');
}

TEST_F(ProfileTest, ReadsIntegers) {
  struct Case {
    const char *key;
    UINT expected;
  };
  // The default 7 applies only to a missing key; "abc" exists and gives 0. Parsing stops at the
  // first character that does not fit, so "12abc" gives 12, "0x1f" is read as hexadecimal 31, and
  // -1 wraps to the largest unsigned value.
  for (const Case &c : std::vector<Case>{{"Number", 42},
                                         {"Hex", 31},
                                         {"Leading", 12},
                                         {"Words", 0},
                                         {"Negative", UINT_MAX},
                                         {"Missing", 7}})
    EXPECT_EQ(GetPrivateProfileInt("Settings", c.key, 7, file.c_str()), c.expected) << c.key;
}

TEST_F(ProfileTest, BareFileNamesLiveInTheWindowsFolder) {
  // Nothing in the fixture creates the "windows" folder, so this write has to create it along with
  // win.ini.
  ASSERT_TRUE(WriteProfileString("Intl", "sLanguage", "DEU"));
  EXPECT_EQ(kivo_test::readFile(dir.path() / "windows" / "win.ini"), "[Intl]\nsLanguage=DEU\n");
  char buffer[8];
  EXPECT_EQ(GetProfileString("intl", "SLANGUAGE", "", buffer, sizeof buffer), 3u);
  EXPECT_STREQ(buffer, "DEU");
  EXPECT_EQ(GetProfileInt("Intl", "iCountry", 49), 49u);

  dir.write("windows/custom.ini", "[A]\nb=c\n");
  EXPECT_EQ(read("A", "b", "", 10, nullptr, "custom.ini"), "c");
  // A name without a folder is placed in the Windows folder; one with a folder keeps its relative
  // path and only has its backslashes turned into slashes.
  EXPECT_EQ(profilePath("custom.ini"), (dir.path() / "windows" / "custom.ini").string());
  EXPECT_EQ(profilePath("sub\\name.ini"), "sub/name.ini");
}

TEST_F(ProfileTest, WritesEditInPlaceAndKeepEverythingElse) {
  std::string path = dir.write("edit.ini", "; keep me\r\n"
                                           "[One]\r\n"
                                           "a = 1\r\n"
                                           "b=2\r\n"
                                           "\r\n"
                                           "[Two]\r\n"
                                           "c=3\r\n")
                         .string();
  // Names match without regard to case. The section header keeps its spelling, but the entry's
  // line is rewritten with the key as passed, so "a = 1" becomes "A=one". A new key goes after the
  // last entry and before the blank line, a new section goes to the end, and added lines take the
  // file's \r\n ends.
  ASSERT_TRUE(WritePrivateProfileString("ONE", "A", "one", path.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("one", "new", "x", path.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("Three", "d", "4", path.c_str()));
  EXPECT_EQ(kivo_test::readFile(path), "; keep me\r\n"
                                       "[One]\r\n"
                                       "A=one\r\n"
                                       "b=2\r\n"
                                       "new=x\r\n"
                                       "\r\n"
                                       "[Two]\r\n"
                                       "c=3\r\n"
                                       "[Three]\r\n"
                                       "d=4\r\n");

  // A null value removes one entry; a null key removes the section with its header. The blank line
  // above [Two] belongs to [One] and therefore stays.
  ASSERT_TRUE(WritePrivateProfileString("One", "b", nullptr, path.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("Two", nullptr, nullptr, path.c_str()));
  EXPECT_EQ(kivo_test::readFile(path), "; keep me\r\n"
                                       "[One]\r\n"
                                       "A=one\r\n"
                                       "new=x\r\n"
                                       "\r\n"
                                       "[Three]\r\n"
                                       "d=4\r\n");

  // Neither the folder nor the file exists yet: both are created, and a new file gets plain \n
  // line ends.
  std::string fresh = (dir.path() / "made" / "fresh.ini").string();
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", fresh.c_str()));
  EXPECT_EQ(kivo_test::readFile(fresh), "[S]\nk=v\n");
  // Deleting from a missing file succeeds because there is nothing to remove, and must not leave
  // an empty file behind.
  std::string never = (dir.path() / "never.ini").string();
  EXPECT_TRUE(WritePrivateProfileString("S", "k", nullptr, never.c_str()));
  EXPECT_FALSE(std::filesystem::exists(never));

  // Texts that would add lines of their own are refused and change nothing.
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v\n[Injected]", fresh.c_str()));
  // An '=' in a key would be read back as the end of the key, giving "k" with the value "j=v"; a
  // ']' would likewise close the section header early.
  EXPECT_FALSE(WritePrivateProfileString("S", "k=j", "v", fresh.c_str()));
  EXPECT_FALSE(WritePrivateProfileString("S]x", "k", "v", fresh.c_str()));
  EXPECT_EQ(kivo_test::readFile(fresh), "[S]\nk=v\n");
  // Only the file and its lock may remain; a leftover working file would fail here.
  for (const auto &item : std::filesystem::directory_iterator(dir.path() / "made"))
    EXPECT_TRUE(item.path().filename() == "fresh.ini" || item.path().filename() == "fresh.ini.lock")
        << item.path();
}

TEST_F(ProfileTest, ListsSectionsAndEntries) {
  char buffer[4096];
  // Headers are listed as they stand, so both "Settings" and "settings" appear although lookups
  // treat the names as equal.
  DWORD answer = GetPrivateProfileSectionNames(buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(listOf(buffer, answer), "Settings|settings|Intl|");
  EXPECT_EQ(buffer[answer], '\0');

  answer = GetPrivateProfileSection("intl", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(listOf(buffer, answer), "sLanguage=JPNX|");
  // A section listing gives whole lines, not values: quotes, blanks around '=', both duplicates
  // and the line without '=' are kept. Comments, empty lines and blanks at the ends of a line are
  // left out, and the later [settings] section is not merged in.
  answer = GetPrivateProfileSection("Settings", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(listOf(buffer, answer),
            "Name = Value with spaces|Quoted = \"  padded  \"|Single='x'|Mismatch=\"abc'|Empty=|"
            "dup=first|dup=second|Unicode=a\xC3\xB1"
            "b|Number=42|Hex=0x1f|Leading=12abc|Negative=-1|Words=abc|bare line|");

  // A null key asks for the names of the section's keys instead of a value.
  answer = GetPrivateProfileString("Intl", nullptr, "", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(listOf(buffer, answer), "sLanguage|");

  answer = GetPrivateProfileSection("Nowhere", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(answer, 0u);
  EXPECT_EQ(buffer[0], '\0');

  // A list that does not fit is cut, ended by two zero bytes, and answered as size - 2.
  char small[8];
  EXPECT_EQ(GetPrivateProfileSectionNames(small, sizeof small, file.c_str()), 6u);
  // The explicit length keeps the two zero bytes in the expected string; without it the text would
  // end at the first one.
  EXPECT_EQ(std::string(small, 8), std::string("Settin\0\0", 8));
}

TEST_F(ProfileTest, AFullListingBufferAnswersDidNotFit) {
  std::string many;
  // Each name takes at least 9 bytes with its zero, so 600 of them need over 5400 and cannot fit
  // in 4096. The answer is then 4096 - 2 = 4094, which a caller can recognise as a list that was
  // cut.
  for (int i = 0; i < 600; ++i)
    many += "[Section" + std::to_string(i) + "]\nkey" + std::to_string(i) + "=value\n";
  std::string path = dir.write("many.ini", many).string();
  std::vector<char> buffer(4096);
  EXPECT_EQ(GetPrivateProfileSectionNames(buffer.data(), 4096, path.c_str()), 4094u);

  std::string entries = "[Big]\n";
  for (int i = 0; i < 600; ++i)
    entries += "key" + std::to_string(i) + "=value\n";
  path = dir.write("big.ini", entries).string();
  EXPECT_EQ(GetPrivateProfileSection("Big", buffer.data(), 4096, path.c_str()), 4094u);
  EXPECT_EQ(buffer[4094], '\0');
  EXPECT_EQ(buffer[4095], '\0');
}

} // namespace
