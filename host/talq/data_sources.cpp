/*
 * Works out which file on disk holds a repository, given its kind and the argument a locator
 * carries. containerFile builds on talqDataFolder, which builds on userDataFolder; both folder
 * lookups start at the registry and end at a default. Nothing is cached, so a changed setting
 * counts from the next call on. The result is only a path: whether the container exists is left to
 * the caller.
 */
#include "host/talq/data_sources.h"

#include "host/talq/sqlite_statement.h"
#include "host/win32/environment.h"
#include "host/win32/known_folders.h"
#include "host/win32/profile.h"
#include "host/win32/registry.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace host::talq {

namespace {

constexpr DataSourceKind kKinds[] = {
    {"Holmex", "Holmex projects: requirements, designs and their traces", "Project", "Path", true},
    {"Fennmark", "Fennmark databases", "FMDatabase", "Name", false},
    {"Lirra", "Lirra models", "Model", "Path", true},
    {"QMV", "The QMV repository", "", "", false},
    {"Kelbrook", "Kelbrook projects and their event logs", "Project", "Path", true},
};

constexpr char kProductKey[] = "SOFTWARE\\CORVANE SOFTWARE\\KIVOWORD";
constexpr char kSettingName[] = "TALQ_DATA";
constexpr char kQmvFile[] = "repository.talq";
constexpr char kContainerExtension[] = ".talq";

// A missing key, a missing value and an empty value all come back as an empty string, which the
// callers take as "look in the next place".
std::string registryValue(const char *name) {
  using namespace host::win32;
  HKEY key = 0;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return {};
  std::string value;
  DWORD size = 0;
  if (RegQueryValueEx(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
    // The spare byte keeps the buffer non-empty even for a value of size 0. Stored strings usually
    // count their terminator, so strnlen cuts it off: "C:\kivo" kept as 8 bytes gives 7
    // characters.
    std::vector<char> data(size + 1, '\0');
    DWORD got = size;
    if (RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE *>(data.data()), &got) ==
        ERROR_SUCCESS)
      value.assign(data.data(), strnlen(data.data(), got));
  }
  RegCloseKey(key);
  return value;
}

} // namespace

std::string userDataFolder() {
  std::string folder = registryValue("USER_DATA");
  if (!folder.empty())
    return folder;
  if (auto environment = host::win32::environmentVariable("USER_DATA");
      environment && !environment->empty())
    return *environment;
  return host::win32::defaultUserDataFolder();
}

std::span<const DataSourceKind> dataSourceKinds() { return kKinds; }

// The pointer leads into the static table, so it stays valid for the whole run and must not be
// freed.
const DataSourceKind *findDataSourceKind(std::string_view name) {
  for (const DataSourceKind &kind : kKinds)
    if (kind.name == name)
      return &kind;
  return nullptr;
}

std::string talqDataFolder() {
  std::string value = registryValue(kSettingName);
  const std::string userData = userDataFolder();
  // The profile file lies in the user data folder, so this step is skipped when that folder is
  // unknown.
  if (value.empty() && !userData.empty()) {
    char buffer[4096];
    const host::win32::DWORD length = host::win32::GetPrivateProfileString(
        "Settings", kSettingName, "", buffer, sizeof buffer, (userData + "/kivo.ini").c_str());
    value.assign(buffer, length);
  }
  // A variable that is set but empty leaves the value empty, and the default below still applies.
  if (value.empty())
    if (auto environment = host::win32::environmentVariable(kSettingName))
      value = *environment;
  // Never the file-system root when no user data folder is known either.
  if (value.empty() && !userData.empty())
    value = userData + "/talq";
  return value;
}

// With the data folder D, QMV gives D/QMV/repository.talq whatever the argument, and the Fennmark
// name "Sales" gives D/Fennmark/Sales.talq.
std::string containerFile(const DataSourceKind &kind, std::string_view argument) {
  const std::string folder = talqDataFolder();
  std::filesystem::path kindFolder = std::filesystem::path(folder) / std::string(kind.name);
  if (kind.containerType.empty()) {
    if (folder.empty())
      throw StoreError("No data folder is set for repository files (TALQ_DATA).");
    return (kindFolder / kQmvFile).string();
  }
  std::string text(argument);
  if (kind.containerIsFile) {
    for (char &c : text)
      if (c == '\\')
        c = '/';
    if (text.empty())
      throw StoreError("The locator names no " + std::string(kind.containerType) + " file.");
    std::filesystem::path path(text);
    // An absolute path does not use the data folder, so it works even when none is set.
    if (path.is_relative()) {
      if (folder.empty())
        throw StoreError("No data folder is set for repository files (TALQ_DATA).");
      path = kindFolder / path;
    }
    return path.lexically_normal().string();
  }
  // The name becomes one path component, so anything that could split or end it is refused, before
  // the folder is looked at.
  if (text.empty() || text == "." || text == ".." ||
      text.find_first_of("/\\") != std::string::npos || text.find('\0') != std::string::npos)
    throw StoreError("\"" + text + "\" is no " + std::string(kind.containerType) + " name.");
  if (folder.empty())
    throw StoreError("No data folder is set for repository files (TALQ_DATA).");
  return (kindFolder / (text + kContainerExtension)).string();
}

} // namespace host::talq
