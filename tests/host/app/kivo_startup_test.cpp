// The macro road's start-up through the real program: the user's folders, the ini copy, the log
// file, where the resource library is looked for, and the registration it writes.
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include "host/win32/registry.h"
#include "support/scoped_env.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A document the add-in leaves alone, for runs that only start up and shut down.
const std::string kPlainDocument =
    std::string(KIVO_SOURCE_DIR) + "/tests/host/app/fixtures/broken_command.docx";

TEST_F(KivoProgramTest, StartUpMakesTheUserFoldersCopiesTheIniAndAppendsToTheLog) {
  user_ = folder_.path() / "deep/er/user";
  const KivoRun first = run({"open", kPlainDocument});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  for (const char *made : {"deep/er/user/logs", "deep/er/user/temp"})
    EXPECT_TRUE(fs::is_directory(folder_.path() / made)) << made;
  EXPECT_EQ(readFile(user_ / "kivo.ini"), readFile(home_ / "kivo.ini"));
  Lines log = logLines();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("-------- ", 0), 0u) << log[0];
  EXPECT_EQ(log[1], "***Kivo Word DLL Initializing");

  // The copy is the user's: a second start-up keeps it, and the log keeps the first run.
  std::ofstream(user_ / "kivo.ini") << "[Settings]\nRptSuffix=Mine\n";
  const std::size_t firstRun = log.size();
  ASSERT_EQ(run({"open", kPlainDocument}).status, 0);
  EXPECT_EQ(readFile(user_ / "kivo.ini"), "[Settings]\nRptSuffix=Mine\n");
  log = logLines();
  ASSERT_GE(log.size(), firstRun + 2);
  EXPECT_EQ(log[firstRun].rfind("-------- ", 0), 0u) << log[firstRun];
  EXPECT_EQ(log[firstRun + 1], "***Kivo Word DLL Initializing");
  EXPECT_EQ(std::count(log.begin(), log.end(), "***Kivo Word DLL Initializing"), 2);
}

TEST_F(KivoProgramTest, StartUpRegistersTheTwentyFourCommandsWithWordInTheirOrder) {
  // The program traces what the add-in asks of Word's C API; 33142 adds a command.
  const fs::path trace = folder_.path() / "word-api.trace";
  const KivoRun result = run({"open", kPlainDocument}, {{"KIVO_TRACE_WORD_API", trace.string()}});
  ASSERT_EQ(result.status, 0) << result.err;
  Lines added;
  std::istringstream lines(readFile(trace));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("33142 (", 0) == 0)
      added.push_back(line);
  const char *const names[] = {
      "GenerateReport",     "GenerateBatch",   "GenerateDoc",    "GenerateSection",
      "RefreshDomains",     "SectionWizard",   "AddKivoCommand", "ModifyKivoCommand",
      "DeleteKivoCommand",  "EditKivoLink",    "VisitSource",    "AdjustKivoLinks",
      "SelElement",         "UpgradeDocument", "ShowCommands",   "_CommandsVisible@0",
      "_SetShowCommands@4", "_KXEHelp@4",      "OnExtHelp",      "AboutKivo",
      "KivoHelp",           "KivoOptions",     "GettingStarted", "_RemoteReportWizard@4",
  };
  Lines expected;
  for (const char *name : names)
    expected.push_back("33142 (1, \"" + std::string(name) + "\") -> 0");
  EXPECT_EQ(added, expected);
}

TEST_F(KivoProgramTest, TheResourceLibraryIsLookedForInTheHomeThenTheResourceFolder) {
  const fs::path library = home_ / "domains/kivo.rsc";
  const fs::path elsewhere = folder_.path() / "resources";
  fs::create_directories(elsewhere);
  fs::copy_file(library, elsewhere / "kivo.rsc");
  const fs::path current = folder_.path() / "current";
  fs::create_directories(current);
  fs::copy_file(library, current / "kivo.rsc");
  fs::create_directories(folder_.path() / "empty");

  struct Case {
    const char *name;
    bool inHome;
    std::string resourceFolder;
    fs::path runIn;
    std::string error; // empty: start-up succeeds
  };
  const std::string missing = "kivo: the add-in's start-up failed: ";
  const Case cases[] = {
      {"home first, the resource folder not consulted", true, "/nonexistent", {}, ""},
      {"the resource folder", false, elsewhere.string(), {}, ""},
      {"neither setting: the current folder", false, "", current, ""},
      {"missing everywhere", false, (folder_.path() / "empty").string(), current,
       missing + (folder_.path() / "empty/kivo.rsc").string() +
           " does not exist or can not be loaded.\n"},
      {"neither setting, not in the current folder", false, "", folder_.path() / "empty",
       missing + "kivo.rsc does not exist or can not be loaded.\n"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    if (test.inHome != fs::exists(library)) {
      if (test.inHome)
        fs::copy_file(elsewhere / "kivo.rsc", library);
      else
        fs::remove(library);
    }
    const KivoRun result =
        run({"open", kPlainDocument}, {{"KIVO_RESOURCE", test.resourceFolder}}, test.runIn);
    EXPECT_EQ(result.err, test.error);
    EXPECT_EQ(result.status, test.error.empty() ? 0 : 1);
  }
}

// A resource library that reads but is not whole (empty, or cut short at a line's end or in the
// middle of one), or has a faulty line, is named with its full path and what is wrong with it,
// in the one line that says start-up failed: nothing else reaches the person, and no text of a
// library cut short passes for the library's (a missing name read as a setting not set).
TEST_F(KivoProgramTest, ADamagedResourceLibraryIsNamedWithItsFullPathAndWhatIsWrong) {
  const fs::path library = home_ / "domains/kivo.rsc";
  const std::string whole = readFile(library);
  const std::size_t middle = whole.find("57002\tUSER_DATA");
  ASSERT_NE(middle, std::string::npos);
  const std::string cut = "the file ends before its last line, [end]: it was cut short; install "
                          "it again";
  struct Case {
    const char *name;
    std::string content;
    std::string reason;
  };
  const Case cases[] = {
      {"empty", "", "the file is empty; install it again"},
      {"cut short at a line's end", whole.substr(0, middle), cut},
      {"cut short in a text", whole.substr(0, middle + 8), cut},
      {"cut short in its last section", whole.substr(0, whole.rfind("[end]")), cut},
      {"a faulty line", "[strings]\nnot a string line\n[end]\n",
       "line 2: a string line needs an id, a tab and the text"},
  };
  const fs::path templatePath = copyFixture("broken_command.docx", "plan.docx");
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    std::ofstream(library, std::ios::binary | std::ios::trunc) << test.content;
    const std::string told = "the add-in's start-up failed: " + library.string() +
                             " does not exist or can not be loaded: " + test.reason + "\n";
    const KivoRun opened = run({"open", kPlainDocument});
    EXPECT_EQ(opened.status, 1);
    EXPECT_EQ(opened.err, "kivo: " + told);
    const KivoRun generated = run({"generate", templatePath.string()});
    EXPECT_EQ(generated.status, 1);
    EXPECT_EQ(generated.err, "kivo: " + runOf(templatePath) + told);
    EXPECT_EQ(generated.out, "");
  }
}

// Reads the registry file the child wrote.
class Registry {
public:
  explicit Registry(const fs::path &file) : file_("KIVO_REGISTRY", file.string()) {}
  bool hasKey(host::win32::HKEY root, const std::string &path) const {
    host::win32::HKEY key = 0;
    if (host::win32::RegOpenKeyEx(root, path.c_str(), 0, host::win32::KEY_READ, &key) !=
        host::win32::ERROR_SUCCESS)
      return false;
    host::win32::RegCloseKey(key);
    return true;
  }
  std::string text(host::win32::HKEY root, const std::string &path, const char *name) const {
    return value(root, path, name, host::win32::REG_SZ);
  }
  std::uint32_t number(host::win32::HKEY root, const std::string &path, const char *name) const {
    const std::string bytes = value(root, path, name, host::win32::REG_DWORD);
    std::uint32_t result = 0;
    if (bytes.size() == sizeof result)
      std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char *>(&result));
    return result;
  }

private:
  std::string value(host::win32::HKEY root, const std::string &path, const char *name,
                    host::win32::DWORD wanted) const {
    using namespace host::win32;
    HKEY key = 0;
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return "<no key>";
    BYTE data[1024] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    const LONG read = RegQueryValueEx(key, name, nullptr, &type, data, &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != wanted)
      return "<no value>";
    std::string bytes(reinterpret_cast<const char *>(data), size);
    if (type == REG_SZ && !bytes.empty() && bytes.back() == '\0')
      bytes.pop_back();
    return bytes;
  }
  ScopedEnv file_;
};

TEST_F(KivoProgramTest, RegisteringTwiceLeavesOneSetOfKeysAndUnregisteringRemovesThem) {
  using host::win32::HKEY_CLASSES_ROOT;
  using host::win32::HKEY_CURRENT_USER;
  const std::string library =
      fs::canonical(std::string(KIVO_BINARY_DIR) + "/lib/libkivoword.so").string();
  const std::string versionServer =
      fs::canonical(std::string(KIVO_BINARY_DIR) + "/lib/libhost_version_info.so").string();
  const std::string versionKey = "CLSID\\{8E3B6C21-5F4A-4D97-A1C2-7B9E0D3F6A58}";
  const std::string classKey = "CLSID\\{55AB4B97-272C-4866-85E8-F260FA911299}";
  const std::string addInKey = "Software\\Microsoft\\Office\\Word\\Addins\\KivoWord.AddIn";
  for (int time = 0; time < 2; ++time) {
    const KivoRun registered = run({"register"});
    ASSERT_EQ(registered.status, 0) << registered.err;
    EXPECT_EQ(registered.out, "registered " + library + "\nregistered " + versionServer + "\n");
  }
  const std::string file = readFile(registry_);
  std::size_t sections = 0;
  for (std::size_t at = file.find("[HKEY_CLASSES_ROOT\\" + classKey + "]"); at != std::string::npos;
       at = file.find("[HKEY_CLASSES_ROOT\\" + classKey + "]", at + 1))
    ++sections;
  EXPECT_EQ(sections, 1u);
  {
    Registry registry(registry_);
    struct Row {
      std::string path;
      const char *name;
      std::string value;
    };
    const Row rows[] = {
        {"KivoWord.AddIn.1", nullptr, "KivoWordAddIn Class"},
        {"KivoWord.AddIn\\CLSID", nullptr, "{55AB4B97-272C-4866-85E8-F260FA911299}"},
        {"KivoWord.AddIn\\CurVer", nullptr, "KivoWord.AddIn.1"},
        {classKey + "\\ProgID", nullptr, "KivoWord.AddIn.1"},
        {classKey + "\\VersionIndependentProgID", nullptr, "KivoWord.AddIn"},
        {classKey + "\\InprocServer32", nullptr, library},
        {classKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {classKey + "\\TypeLib", nullptr, "{8042B357-0E1F-4E8C-9CF4-10BA3D10A72B}"},
        // The version-information server the About box asks.
        {"Corvane.VersionInfo\\CLSID", nullptr, "{8E3B6C21-5F4A-4D97-A1C2-7B9E0D3F6A58}"},
        {versionKey + "\\InprocServer32", nullptr, versionServer},
    };
    for (const Row &row : rows)
      EXPECT_EQ(registry.text(HKEY_CLASSES_ROOT, row.path, row.name), row.value) << row.path;
    EXPECT_TRUE(registry.hasKey(HKEY_CLASSES_ROOT, classKey + "\\Programmable"));
    EXPECT_EQ(registry.text(HKEY_CURRENT_USER, addInKey, "FriendlyName"), "KivoWordAddin");
    EXPECT_EQ(registry.text(HKEY_CURRENT_USER, addInKey, "Description"), "Kivo MS Word AddIn");
    EXPECT_EQ(registry.number(HKEY_CURRENT_USER, addInKey, "LoadBehavior"), 3u);
    EXPECT_EQ(registry.number(HKEY_CURRENT_USER, addInKey, "CommandLineSafe"), 0u);
  }
  const KivoRun unregistered = run({"unregister"});
  ASSERT_EQ(unregistered.status, 0) << unregistered.err;
  Registry registry(registry_);
  for (const std::string &gone :
       {classKey, std::string("KivoWord.AddIn"), std::string("KivoWord.AddIn.1"),
        std::string("TypeLib\\{8042B357-0E1F-4E8C-9CF4-10BA3D10A72B}"), versionKey,
        std::string("Corvane.VersionInfo")})
    EXPECT_FALSE(registry.hasKey(HKEY_CLASSES_ROOT, gone)) << gone;
  EXPECT_FALSE(registry.hasKey(HKEY_CURRENT_USER, addInKey));
  EXPECT_TRUE(registry.hasKey(HKEY_CLASSES_ROOT, "CLSID"));
}

// The studio's signal watcher starts before the add-in: when the add-in cannot start (its
// registration cannot be written), the studio still ends, with the failure.
TEST_F(KivoProgramTest, AStudioWhoseAddInCannotStartEndsWithTheFailure) {
  const fs::path file = folder_.path() / "a-file";
  std::ofstream(file) << "not a folder\n";
  const KivoRun result = run({"studio"}, {{"KIVO_REGISTRY", (file / "registry.ini").string()}});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("kivo: registering "), std::string::npos) << result.err;
  EXPECT_EQ(result.out.find("The studio is at"), std::string::npos) << result.out;
}

} // namespace
} // namespace kivo_test
