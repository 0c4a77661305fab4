/*
 * Tests a registry emulation that keeps its keys in a text file, through both the Windows-style
 * calls and the file's own parser and formatter. The fixture directs the registry to a file in a
 * temporary directory, so each test can write that file by hand, change it behind an open handle,
 * or parse it afresh to see what was stored. Handles carry the access rights they were opened with
 * and outlive changes to the file. The last tests cover several processes writing at once and
 * headers that name no key.
 */
#include "host/win32/registry.h"

#include "host/win32/known_folders.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace host::win32;

namespace {

class RegistryTest : public ::testing::Test {
protected:
  // The order of these members matters: the file path is built from the directory, and the
  // override is built from the file path.
  kivo_test::TempDir dir;
  std::string file = (dir.path() / "registry.ini").string();
  kivo_test::ScopedEnv registryFile{"KIVO_REGISTRY", file};

  // Returns 0 after recording a failure, since EXPECT_EQ does not stop the test. The caller has to
  // close the handle.
  HKEY create(HKEY root, const char *path, REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = 0;
    EXPECT_EQ(RegCreateKeyEx(root, path, access, &key), ERROR_SUCCESS);
    return key;
  }
  // The stored size includes the terminating zero, as REG_SZ data does in Windows, hence the + 1.
  void setText(HKEY key, const char *name, const std::string &text) {
    ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                            static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
  }
  // Asks twice: first without a buffer for the size, then for the data. A value that cannot be
  // queried gives "<missing>", so tests can compare absence like any text. strnlen drops the
  // terminator and never looks beyond the size, even if the data has no zero.
  std::string queryText(HKEY key, const char *name) {
    DWORD size = 0;
    if (RegQueryValueEx(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
      return "<missing>";
    std::string data(size, '?');
    EXPECT_EQ(
        RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE *>(data.data()), &size),
        ERROR_SUCCESS);
    return data.substr(0, strnlen(data.c_str(), size));
  }
};

TEST_F(RegistryTest, SizeQueryProtocolCountsTheTerminatorAndReportsShortBuffers) {
  HKEY key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test");
  setText(key, "Name", "abc");

  DWORD type = 0, size = 0;
  // A null data pointer makes this a size query: it succeeds and reports 4 for "abc", three
  // letters and the terminator.
  EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 4u);

  BYTE shortBuffer[3] = {'x', 'x', 'x'};
  size = sizeof shortBuffer;
  // A buffer that is too short gives ERROR_MORE_DATA and the size that would be enough, so the
  // caller can retry with 4 bytes.
  EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, nullptr, shortBuffer, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);

  BYTE exact[4];
  size = sizeof exact;
  EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, nullptr, exact, &size), ERROR_SUCCESS);
  EXPECT_STREQ(reinterpret_cast<char *>(exact), "abc");

  size = 10;
  EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, nullptr, exact, &size), ERROR_FILE_NOT_FOUND);

  DWORD number = 42;
  ASSERT_EQ(RegSetValueEx(key, "Count", 0, REG_DWORD, reinterpret_cast<BYTE *>(&number), 4),
            ERROR_SUCCESS);
  DWORD read = 0;
  size = sizeof read;
  EXPECT_EQ(RegQueryValueEx(key, "Count", nullptr, &type, reinterpret_cast<BYTE *>(&read), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(read, 42u);
  // A REG_DWORD must be exactly four bytes; a shorter length is refused rather than padded.
  EXPECT_EQ(RegSetValueEx(key, "Count", 0, REG_DWORD, reinterpret_cast<BYTE *>(&number), 2),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(RegistryTest, KeysAndValueNamesIgnoreCase) {
  HKEY key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvane Software\\KivoWord");
  setText(key, "Kivo_Home", "/opt/kivo");
  setText(key, "KIVO_HOME", "/srv/kivo"); // the same value, whatever the spelling
  RegCloseKey(key);

  HKEY other = 0;
  ASSERT_EQ(
      RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\CORVANE SOFTWARE\\kivoword", 0, KEY_READ, &other),
      ERROR_SUCCESS);
  EXPECT_EQ(queryText(other, "kivo_home"), "/srv/kivo");
  RegCloseKey(other);
  // The key and the value keep the spelling they were first given, while the data is the latest:
  // "Kivo_Home" stays although the second write named it "KIVO_HOME".
  EXPECT_EQ(kivo_test::readFile(file),
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane Software\\KivoWord]\n"
            "Kivo_Home=sz:/srv/kivo\n\n");

  // The roots are separate trees.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Corvane Software", 0, KEY_READ, &other),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ReadsAHandWrittenFileAndWritesTypedValues) {
  // Overwrites the file that the fixture's override names. It mixes \n and \r\n line ends, blanks
  // around '=', a value without a type prefix and one malformed value, all of which the parser has
  // to get through.
  dir.write("registry.ini", "; written by hand\n"
                            "[HKEY_CLASSES_ROOT\\Word.Application.9]\n"
                            "@=sz:Microsoft Word Document\n"
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane Software\\KivoWord]\r\n"
                            "KIVO_HOME = /opt/kivo home\r\n"
                            "Level=dword:0000002a\n"
                            "Blob=hex:01,ff\n"
                            "broken=dword:xyz\n");
  HKEY key = 0;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "Word.Application.9", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  // A null name and an empty one both mean the key's default value, which the file writes as '@'.
  EXPECT_EQ(queryText(key, nullptr), "Microsoft Word Document");
  EXPECT_EQ(queryText(key, ""), "Microsoft Word Document");
  RegCloseKey(key);

  ASSERT_EQ(
      RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvane Software\\KivoWord", 0, KEY_READ, &key),
      ERROR_SUCCESS);
  // Without a type prefix the text is taken as it stands, with the blanks around '=' and the line
  // end removed and the inner blank kept.
  EXPECT_EQ(queryText(key, "KIVO_HOME"), "/opt/kivo home");
  DWORD type = 0, size = 0;
  // The sizes are those of the decoded data, not of the text in the file: a dword takes four bytes
  // and "01,ff" two.
  EXPECT_EQ(RegQueryValueEx(key, "Level", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(RegQueryValueEx(key, "Blob", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(size, 2u);
  // A number that cannot be parsed loses only its own value; the other entries of the key were
  // still read above.
  EXPECT_EQ(queryText(key, "broken"), "<missing>");
  RegCloseKey(key);

  HKEY written = create(HKEY_CURRENT_USER, "Software\\New");
  DWORD number = 7;
  ASSERT_EQ(RegSetValueEx(written, "N", 0, REG_DWORD, reinterpret_cast<BYTE *>(&number), 4),
            ERROR_SUCCESS);
  setText(written, nullptr, "default");
  RegCloseKey(written);
  std::string text = kivo_test::readFile(file);
  // Numbers are written as eight hexadecimal digits, and values appear in the order they were set,
  // the default one included.
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\New]\nN=dword:00000007\n@=sz:default\n"),
            std::string::npos)
      << text;
}

TEST_F(RegistryTest, AwkwardNamesAndTextsSurviveTheFile) {
  // These names and texts collide with the file's own syntax: '=', '[', ';', '@', line breaks and
  // blanks at the ends. The text with a backslash followed by 'n' must not come back as a line
  // break, so backslashes need escaping as well.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "C:\\Program Files\\Kivo"},
      {"a=b", "two\nlines\r\n"},
      {"@", "not the default"},
      {"[bracket", "  blanks at both ends  "},
      {";semicolon", "\ttab\\n literal"},
      {"utf8 é", "ünïcödé"},
  };
  HKEY key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Odd");
  for (const auto &[name, text] : cases)
    setText(key, name.c_str(), text);
  setText(key, nullptr, "the default");
  RegCloseKey(key);

  // A fresh parse of the file, as another process would see it.
  RegistryDocument document = parseRegistry(kivo_test::readFile(file));
  RegistryKeyEntry *entry = document.findKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Odd");
  ASSERT_NE(entry, nullptr);
  for (const auto &[name, text] : cases) {
    RegistryValue *value = entry->findValue(name);
    ASSERT_NE(value, nullptr) << name;
    // setText stores a terminator with each text, but the parsed data compares equal to the bare
    // text, so the file form does not carry it.
    EXPECT_EQ(value->data, text) << name;
  }
  // The value named "@" and the default value have to stay apart even though the default is
  // written as '@'.
  ASSERT_NE(entry->findValue(""), nullptr);
  EXPECT_EQ(entry->findValue("")->data, "the default");
}

TEST_F(RegistryTest, DeletesValuesAndWholeSubtrees) {
  HKEY key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree\\Child\\Grandchild");
  setText(key, "v", "1");
  RegCloseKey(key);
  // The sibling's name begins with the whole name of the deleted key, so a deletion that compared
  // plain prefixes would take it too.
  HKEY sibling = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\TreeSibling");
  setText(sibling, "keep", "yes");

  HKEY tree = 0;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree", 0, KEY_ALL_ACCESS, &tree),
            ERROR_SUCCESS)
      << "a key with only subkeys exists";
  HKEY child = 0;
  ASSERT_EQ(RegOpenKeyEx(tree, "Child\\Grandchild", 0, KEY_ALL_ACCESS, &child), ERROR_SUCCESS);
  // Value names ignore case here as well, so "V" removes "v" and the second call finds nothing.
  EXPECT_EQ(RegDeleteValue(child, "V"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(child, "v"), ERROR_FILE_NOT_FOUND);

  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "software\\tree"), ERROR_SUCCESS);
  // This handle was opened before the deletion. It stays a known handle but answers
  // ERROR_KEY_DELETED, and it still has to be closed below.
  EXPECT_EQ(RegQueryValueEx(child, "v", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  HKEY gone = 0;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree\\Child", 0, KEY_READ, &gone),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(queryText(sibling, "keep"), "yes");
  RegCloseKey(child);
  RegCloseKey(tree);
  RegCloseKey(sibling);
}

TEST_F(RegistryTest, EnumeratesTheKeysDirectlyBelowAKeyOnceEach) {
  // "{A}" and "{a}" are one key. Below it lie "1.0", reached through two deeper paths, and "2.1",
  // so the enumeration has to merge the paths and answer two names.
  ASSERT_TRUE(
      writeRegistryValue(HKEY_CLASSES_ROOT, "TypeLib\\{A}\\1.0\\409\\linux64", nullptr, "x"));
  ASSERT_TRUE(writeRegistryValue(HKEY_CLASSES_ROOT, "TypeLib\\{A}\\1.0\\FLAGS", nullptr, "0"));
  ASSERT_TRUE(writeRegistryValue(HKEY_CLASSES_ROOT, "TypeLib\\{a}\\2.1", nullptr, "y"));
  ASSERT_TRUE(writeRegistryValue(HKEY_CLASSES_ROOT, "TypeLibs", nullptr, "not below"));
  HKEY key = 0;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "TypeLib\\{A}", 0, KEY_READ, &key), ERROR_SUCCESS);
  std::vector<std::string> names;
  char name[8];
  for (DWORD index = 0;; ++index) {
    // The size goes in as the room available and comes back as the length without the terminator,
    // so it must be reset for each call; otherwise 3 from "1.0" would be too little for the next
    // name.
    DWORD size = sizeof name;
    const LONG status = RegEnumKeyEx(key, index, name, &size);
    if (status != ERROR_SUCCESS) {
      EXPECT_EQ(status, ERROR_NO_MORE_ITEMS);
      break;
    }
    EXPECT_EQ(size, std::strlen(name));
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"1.0", "2.1"}));
  // "1.0" needs four bytes with its terminator, so 3 is refused, and here the size is left as it
  // was instead of reporting the need.
  DWORD small = 3;
  EXPECT_EQ(RegEnumKeyEx(key, 0, name, &small), ERROR_MORE_DATA);
  EXPECT_EQ(small, 3u);
  RegCloseKey(key);
  HKEY typeLibraries = 0;
  // KEY_QUERY_VALUE covers reading values only; listing subkeys needs a right that KEY_READ
  // includes.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "TypeLib", 0, KEY_QUERY_VALUE, &typeLibraries),
            ERROR_SUCCESS);
  DWORD size = sizeof name;
  EXPECT_EQ(RegEnumKeyEx(typeLibraries, 0, name, &size), ERROR_ACCESS_DENIED);
  RegCloseKey(typeLibraries);
}

TEST_F(RegistryTest, RefusesWhatTheHandleOrPathDoesNotAllow) {
  HKEY key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Rights");
  RegCloseKey(key);
  HKEY readOnly = 0;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Rights", 0, KEY_READ, &readOnly),
            ERROR_SUCCESS);
  const BYTE text[] = "x";
  EXPECT_EQ(RegSetValueEx(readOnly, "v", 0, REG_SZ, text, 2), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValue(readOnly, "v"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCloseKey(readOnly), ERROR_SUCCESS);
  // Once closed, the handle is unknown: a second close and any further use answer
  // ERROR_INVALID_HANDLE, which comes before the check of access rights.
  EXPECT_EQ(RegCloseKey(readOnly), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegSetValueEx(readOnly, "v", 0, REG_SZ, text, 2), ERROR_INVALID_HANDLE);

  HKEY bad = 0;
  // A path may not start with a backslash or contain an empty part. An empty path to RegDeleteKey
  // would mean the root itself and is refused too.
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "\\SOFTWARE", 0, KEY_READ, &bad),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\\\Rights", 0, KEY_READ, &bad),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, ""), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, SeesChangesOtherProcessesMakeToTheFile) {
  HKEY key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Shared");
  setText(key, "v", "mine");
  EXPECT_EQ(queryText(key, "v"), "mine");
  // The file is replaced while the handle stays open. The next query must read the new contents,
  // so a handle cannot rely on data loaded when it was opened.
  dir.write("registry.ini", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Shared]\nv=sz:changed elsewhere\n");
  EXPECT_EQ(queryText(key, "v"), "changed elsewhere");
  RegCloseKey(key);
}

TEST_F(RegistryTest, ConcurrentWritersInSeveralProcessesLoseNothing) {
  // Each of the 6 processes writes 15 values with names of its own, 90 in all. If two of them read
  // the file, changed it and wrote it back at the same time, one would overwrite the other's
  // values and the count would fall short.
  constexpr int writers = 6, valuesEach = 15;
  std::vector<pid_t> children;
  for (int writer = 0; writer < writers; ++writer) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      HKEY key = 0;
      bool ok = RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Race", KEY_ALL_ACCESS, &key) ==
                ERROR_SUCCESS;
      for (int i = 0; ok && i < valuesEach; ++i) {
        std::string name = "w" + std::to_string(writer) + "_" + std::to_string(i);
        ok = RegSetValueEx(key, name.c_str(), 0, REG_SZ,
                           reinterpret_cast<const BYTE *>(name.c_str()),
                           static_cast<DWORD>(name.size() + 1)) == ERROR_SUCCESS;
      }
      // _exit ends the child without running destructors or exit handlers, so the copied fixture
      // and test framework do nothing here. The exit code is the child's only report, which the
      // parent checks below.
      _exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    // All writers must have finished before the file is parsed, or the count could be taken too
    // early.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  RegistryDocument document = parseRegistry(kivo_test::readFile(file));
  RegistryKeyEntry *entry = document.findKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Race");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->values.size(), static_cast<size_t>(writers * valuesEach));
  // Apart from the registry and its lock file nothing may remain, so any temporary file used while
  // writing has to be gone.
  for (const auto &item : std::filesystem::directory_iterator(dir.path())) {
    std::string name = item.path().filename().string();
    EXPECT_TRUE(name == "registry.ini" || name == "registry.ini.lock") << name;
  }
}

// A header that names no key (only blanks between the brackets) opens none, as "[]" does, so a
// rewrite of the file reads back the same.
TEST(RegistryFile, HeadersThatNameNoKeyOpenNone) {
  for (const char *text : {"[]\nx=sz:1\n", "[\r]\nx=sz:1\n", "[ \t]\nx=sz:1\n[k]\ny=sz:2\n"}) {
    RegistryDocument document = parseRegistry(text);
    // Formatting, parsing and formatting again must give the same text, which shows that nothing
    // written out changes its meaning when read back.
    EXPECT_EQ(formatRegistry(parseRegistry(formatRegistry(document))), formatRegistry(document));
    EXPECT_EQ(document.findKey(""), nullptr) << testing::PrintToString(std::string(text));
  }
  // The value x follows a header that names no key, so it belongs to none and is dropped; the key
  // k after it is kept.
  EXPECT_EQ(formatRegistry(parseRegistry("[\r]\nx=sz:1\n[k]\ny=sz:2\n")), "[k]\ny=sz:2\n\n");
}

} // namespace
