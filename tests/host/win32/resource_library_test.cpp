/*
 * Exercises the text resource library in three layers: parsing literal texts, copying a string
 * into a caller's buffer, and loading files written to a temporary folder. Parsing and loading
 * answer null on failure and put the reason in `error`, so the failure cases compare both the
 * pointer and the exact message. A loaded file becomes a handle that SetResourceHandle makes
 * current, LoadString reads through and FreeResourceLibrary releases. The last test loads the
 * library file from the source tree and looks up one of its texts.
 */
#include "host/win32/resource_library.h"
#include "host/win32/string_resources.h"
#include "support/test_paths.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace host::win32;

namespace {

// The placeholder keeps an id that is absent apart from an id whose text is empty: id 5 gives
// "<missing>", id 3 gives "".
std::string textOf(const ResourceLibrary &library, UINT id) {
  auto text = library.findString(id);
  return text ? std::string(*text) : "<missing>";
}

// One input mixes a byte order mark, both line endings, a blank line, the highest id, a section
// opened twice and a last line without a newline.
TEST(ResourceLibrary, ReadsStringsWithEscapesAndKeepsOtherSections) {
  std::string error;
  auto library = ResourceLibrary::parse("\xEF\xBB\xBF# texts\r\n"
                                        "[strings]\r\n"
                                        "1\tplain text\r\n"
                                        "\n"
                                        "2\ttwo\\nlines\\tand a tab, a \\\\ backslash\n"
                                        "3\t\n"
                                        "65535\t\xC3\xA9t\xC3\xA9 %1\n"
                                        "[menus]\n"
                                        "&Kivo\t1\n"
                                        "# not a line of the section\n"
                                        "[strings]\n"
                                        "4\tback in strings",
                                        error);
  ASSERT_NE(library, nullptr) << error;
  EXPECT_EQ(textOf(*library, 1), "plain text");
  EXPECT_EQ(textOf(*library, 2), "two\nlines\tand a tab, a \\ backslash");
  EXPECT_EQ(textOf(*library, 3), "");
  EXPECT_EQ(textOf(*library, 65535), "\xC3\xA9t\xC3\xA9 %1");
  EXPECT_EQ(textOf(*library, 4), "back in strings");
  EXPECT_EQ(textOf(*library, 5), "<missing>");
  const auto *menus = library->section("menus");
  ASSERT_NE(menus, nullptr);
  // The comment line inside [menus] is dropped, not stored, so a single entry remains.
  ASSERT_EQ(menus->size(), 1u);
  EXPECT_EQ((*menus)[0].number, 9);
  // Outside [strings] a line stays as written: its tab is not taken as the split between an id and
  // a text.
  EXPECT_EQ((*menus)[0].text, "&Kivo\t1");
  EXPECT_EQ(library->section("dialogs"), nullptr);
}

TEST(ResourceLibrary, RejectsMalformedTextSayingWhere) {
  struct Case {
    std::string content;
    std::string error;
  };
  // Ids stop at 65535, so 65536 is the first one refused. A repeated id is reported at its second
  // use. The last two rows break UTF-8 in different ways: a lead byte without its continuation
  // byte, and an encoded surrogate, which UTF-8 forbids.
  const Case cases[] = {
      {"1\ttext before a section", "line 1: a line before the first section"},
      {"[strings]\n12 no tab", "line 2: a string line needs an id, a tab and the text"},
      {"[strings]\nx1\ttext", "line 2: the id \"x1\" is not a number from 0 to 65535"},
      {"[strings]\n\ttext", "line 2: the id \"\" is not a number from 0 to 65535"},
      {"[strings]\n65536\ttext", "line 2: the id \"65536\" is not a number from 0 to 65535"},
      {"[strings]\n-1\ttext", "line 2: the id \"-1\" is not a number from 0 to 65535"},
      {"[strings]\n7\tone\n7\ttwo", "line 3: the id 7 is given twice"},
      {"[strings]\n7\tends in \\", "line 2: a backslash ends the text"},
      {"[strings]\n7\t\\x41", "line 2: unknown escape \\x"},
      {"[strings\n", "line 1: a section header reads [name]"},
      {"[]\n", "line 1: a section header reads [name]"},
      {"[strings]\n1\tok\n2\tbad \xC3(\n", "line 3: the text is not UTF-8"},
      {"[strings]\n1\t\xED\xA0\x80", "line 2: the text is not UTF-8"},
  };
  for (const auto &c : cases) {
    std::string error;
    EXPECT_EQ(ResourceLibrary::parse(c.content, error), nullptr) << c.content;
    EXPECT_EQ(error, c.error) << c.content;
  }
}

TEST(LoadString, CutsToTheBufferAtCharacterBoundaries) {
  // "ab" then e-acute (2 bytes) then the euro sign (3 bytes).
  StringTable table{{1, "ab\xC3\xA9\xE2\x82\xAC"}, {2, std::string(300, 'x')}, {3, ""}};
  struct Case {
    UINT id;
    int bufferMax;
    std::string expected;
  };
  // The size counts the terminating zero. The text takes 2 + 2 + 3 = 7 bytes, so 8 holds it whole.
  // With 7 there is room for 6 bytes, which would split the euro sign, and the text ends after 4.
  // With 4 there is room for 3, which would split the e-acute.
  const Case cases[] = {
      {1, 100, "ab\xC3\xA9\xE2\x82\xAC"},
      {1, 8, "ab\xC3\xA9\xE2\x82\xAC"},
      {1, 7, "ab\xC3\xA9"}, // the euro sign would not fit whole
      {1, 5, "ab\xC3\xA9"},
      {1, 4, "ab"}, // nor would the e-acute
      {1, 1, ""},
      {2, 256, std::string(255, 'x')},
      {3, 256, ""},
      {99, 256, ""},
  };
  for (const auto &c : cases) {
    char buffer[512];
    // With the filler in place, a missing terminator shows up as '#' characters after the expected
    // text.
    std::memset(buffer, '#', sizeof buffer);
    int length = LoadString(&table, c.id, buffer, c.bufferMax);
    EXPECT_EQ(length, static_cast<int>(c.expected.size())) << c.id << " in " << c.bufferMax;
    EXPECT_EQ(std::string(buffer), c.expected) << c.id << " in " << c.bufferMax;
  }
  char untouched = '#';
  // A size of 0 has no room even for the terminator, so nothing may be written.
  EXPECT_EQ(LoadString(&table, 1, &untouched, 0), 0);
  EXPECT_EQ(untouched, '#');
  char buffer[8] = "#######";
  // Without a library the buffer still becomes an empty string, so a caller that ignores the
  // result reads no stale text.
  EXPECT_EQ(LoadString(nullptr, 1, buffer, 8), 0);
  EXPECT_EQ(buffer[0], '\0');
}

TEST(ResourceLibraryFile, LoadsAsTheCurrentModuleUntilFreed) {
  kivo_test::TempDir folder;
  // A file has to close with [end], which parse does not ask of a text given to it directly.
  auto path = folder.write("domains/kivo.rsc", "[strings]\n40007\t(%1)\n[end]\n");
  std::string error;
  HINSTANCE library = LoadResourceLibrary(path, &error);
  ASSERT_NE(library, nullptr) << error;
  SetResourceHandle(library);
  char buffer[256];
  EXPECT_EQ(LoadString(GetResourceHandle(), 40007, buffer, 256), 4);
  EXPECT_STREQ(buffer, "(%1)");
  // Freeing the current library also clears the current handle, so later lookups don't go through
  // a released one.
  FreeResourceLibrary(library);
  EXPECT_EQ(GetResourceHandle(), nullptr);
}

TEST(ResourceLibraryFile, ReportsTheFileAndLineOfAFault) {
  kivo_test::TempDir folder;
  // The faulty line ends in a newline, so its own fault is told although [end] is absent too. An
  // unfinished last line is reported as a cut instead.
  auto broken = folder.write("broken.rsc", "[strings]\n1\tfine\n2 no tab\n");
  std::string error;
  EXPECT_EQ(LoadResourceLibrary(broken, &error), nullptr);
  EXPECT_EQ(error, broken.string() + ":3: a string line needs an id, a tab and the text");
  EXPECT_EQ(LoadResourceLibrary(folder.path() / "missing.rsc", &error), nullptr);
  EXPECT_EQ(error, (folder.path() / "missing.rsc").string() + ": cannot be read");
}

// A file that reads but is not whole is refused: one cut short anywhere loses its last line, so
// its texts are never taken for the whole library's.
TEST(ResourceLibraryFile, RefusesAFileThatIsEmptyOrCutShort) {
  kivo_test::TempDir folder;
  const std::string empty = ": the file is empty; install it again";
  const std::string cut = ": the file ends before its last line, [end]: it was cut short; install "
                          "it again";
  struct Case {
    const char *content;
    std::string fault; // empty: loaded
  };
  // A finished section without [end] still counts as cut. After [end], blank lines and comments
  // may follow, and its own newline may be missing.
  const Case cases[] = {
      {"", empty},
      {"\n# only a comment\n\r\n", empty},
      {"[strings]\n1\tfine\n", cut},
      {"[strings]\n1\tfine\n[dialog 2]\nsize\t10\t10\n", cut},
      // Cut in a string line's id, or in a section's header: the cut is the fault told.
      {"[strings]\n1\tfine\n52", cut},
      {"[strings]\n1\tfine\n[dia", cut},
      {"[strings]\n1\tfine\n[end]\n", ""},
      {"[strings]\r\n1\tfine\r\n[end]\r\n\n# the end\n", ""},
      {"[strings]\n1\tfine\n[end]", ""},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(test.content)));
    const auto path = folder.write("kivo.rsc", test.content);
    std::string error;
    const HINSTANCE library = LoadResourceLibrary(path, &error);
    EXPECT_EQ(library == nullptr, !test.fault.empty());
    // A successful load must leave `error` empty.
    EXPECT_EQ(error, test.fault.empty() ? "" : path.string() + test.fault);
    if (library != nullptr)
      FreeResourceLibrary(library);
  }
}

TEST(ResourceLibraryFile, TheShippedLibraryIsWellFormed) {
  std::string error;
  auto library =
      ResourceLibrary::load(std::string(KIVO_SOURCE_DIR) + "/home/domains/kivo.rsc", error);
  ASSERT_NE(library, nullptr) << error;
  // The text has single backslashes; the file needs them doubled, since the parser reads a
  // backslash as the start of an escape.
  EXPECT_EQ(textOf(*library, 57003), "SOFTWARE\\CORVANE SOFTWARE\\KIVOWORD");
}

} // namespace
