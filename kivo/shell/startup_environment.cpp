#include "kivo/shell/startup_environment.h"

#include "host/win32/atomic_file.h"
#include "kivo/domain/ext/domain_extension_schema.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/shell/startup_hooks.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kPlainBox = 0;

KivoString configValue(KivoMessageId nameId) {
  return KivoConfigVariable(loadString(nameId)).getValue();
}

bool isFolder(const std::string &path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// A folder another run made since it was looked for counts as made: runs started together share
// the user's folders.
bool makeFolder(const std::string &path) {
  return ::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && isFolder(path));
}

// Both separators are read; the path is cut at the last of either.
std::string::size_type lastSeparator(const std::string &path) { return path.find_last_of("/\\"); }

// Makes the folder and its missing parents, nearest the existing folder first. 0 after message
// 40170 naming where it stopped.
int makeFolderTree(const std::string &folder) {
  std::deque<std::string> missing;
  std::string path = folder;
  while (!isFolder(path) && !makeFolder(path)) {
    missing.push_front(path);
    const std::string::size_type separator = lastSeparator(path);
    if (separator == std::string::npos)
      break;
    path.erase(separator);
  }
  if (!isFolder(path)) {
    showMessage(kMsgFolderNotMade, KivoString(path), kPlainBox, -1);
    return 0;
  }
  for (const std::string &child : missing) {
    if (!isFolder(child) && !makeFolder(child)) {
      showMessage(kMsgFolderNotMade, KivoString(path), kPlainBox, -1);
      return 0;
    }
  }
  return 1;
}

int makeSubfolder(const std::string &folder, const char *name) {
  const std::string path = folder + "/" + name;
  if (isFolder(path) || makeFolder(path))
    return 1;
  showMessage(kMsgFolderNotMade, KivoString(path), kPlainBox, -1);
  return 0;
}

// The per-user settings files earlier versions shipped, byte for byte, by size and FNV-1a hash:
// a copy still equal to one of them was never changed by its user.
struct ShippedSettings {
  std::size_t size;
  std::uint64_t hash;
};
constexpr ShippedSettings kEarlierShippedSettings[] = {
    {1604, 0xba54c2599c2c19eeULL}, // every setting commented out
    {1830, 0xdf5c725a683ba804ULL}, // the generation settings set to their defaults
};

std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

bool isEarlierShippedSettings(std::string_view bytes) {
  for (const ShippedSettings &shipped : kEarlierShippedSettings)
    if (bytes.size() == shipped.size && fnv1a(bytes) == shipped.hash)
      return true;
  return false;
}

// Copies the shipped settings file for the user the first time, and again over a copy that is
// still an earlier version's file, so that an upgrade brings its settings to a user who never
// changed them. Written whole under a new name and renamed, so that runs starting at once on
// one folder never read half a file. A copy that cannot be written (a full disk) is told on
// standard error, which is still the person's: the log opens later.
void refreshSettingsCopy(const std::string &source, const std::string &copy) {
  std::error_code error;
  const std::optional<std::string> existing = host::win32::readWholeFile(copy);
  if (fs::exists(copy, error) && !(existing && isEarlierShippedSettings(*existing)))
    return;
  const std::optional<std::string> shipped = host::win32::readWholeFile(source);
  if (!shipped || shipped == existing)
    return;
  if (const std::optional<std::string> problem = host::win32::replaceFileContent(copy, *shipped)) {
    std::cerr << "kivo: the settings " << copy << " could not be written: " << *problem
              << std::endl;
    return;
  }
  fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                  error);
}

void writeStatusLine(const KivoStatus &status) {
  std::cout << status.getCodeText().str() << ": " << status.getMessage().str() << std::endl;
}

std::string separatorLine() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  return std::string("-------- ") + stamp + " process " + std::to_string(::getpid()) +
         " --------\n";
}

} // namespace

int createUserFolders(KivoStatus &) {
  const std::string home = configValue(kMsgHomeVariable).str();
  const std::string user = configValue(kMsgUserDataVariable).str();
  if (home.empty() || user.empty()) {
    showMessage(kMsgFoldersNotSet, kPlainBox, -1);
    return 0;
  }
  // The home folder then serves as the user folder as it is.
  if (home == user)
    return 1;
  if (!makeFolderTree(user) || !makeSubfolder(user, "logs") || !makeSubfolder(user, "temp"))
    return 0;
  const std::string iniName = loadString(kMsgIniFileName).str();
  const std::string source = home + "/" + iniName;
  std::error_code error;
  if (!fs::is_regular_file(source, error)) {
    showMessage(kMsgIniSourceMissing, KivoString(source), kPlainBox, -1);
    return 0;
  }
  refreshSettingsCopy(source, user + "/" + iniName);
  return 1;
}

void openLogFile() {
  const std::string user = configValue(kMsgUserDataVariable).str();
  if (user.empty())
    return;
  const std::string path = user + "/logs/" + loadString(kMsgLogFileName).str();
  const int log = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (log < 0) {
    // The lines then go to the person's own streams.
    std::cerr << "kivo: the log " << path << " could not be opened: " << std::strerror(errno)
              << std::endl;
    return;
  }
  const std::string separator = separatorLine();
  if (::write(log, separator.data(), separator.size()) < 0) {
    // The log still takes the output; only its separator is missing.
  }
  // What the streams hold so far belongs where they pointed until now.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(log, STDOUT_FILENO);
  ::dup2(log, STDERR_FILENO);
  ::close(log);
}

void loadDomains(KivoStatus &status) {
  KivoStartupHooks &hooks = startupHooks();
  // The built-in domains come first, so that the schema files and DOMAIN.EXT can extend them.
  KivoStatus builtIn;
  registerFileSysDomain(builtIn);
  hooks.registerWordDomain(builtIn);
  QX_TUnboundedSequence<KivoStatus> statuses;
  if (!builtIn.isOk())
    statuses.Append(builtIn);
  hooks.loadDomainSchemas(statuses);
  for (std::uint32_t i = 0; i < statuses.Length(); ++i) {
    if (statuses[i].isOk())
      continue;
    writeStatusLine(statuses[i]);
    showMessage(kMsgSchemaLoadFailed, statuses[i].getMessage(), kPlainBox, -1);
  }
  loadDomainExtensions(status, KivoString());
  if (!status.isOk()) {
    writeStatusLine(status);
    showMessage(kMsgExtensionLoadFailed, status.getMessage(), kPlainBox, -1);
  }
}
