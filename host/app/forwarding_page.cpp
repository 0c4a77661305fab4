/*
 * Builds a private folder holding one HTML page that redirects at once to an address, and sweeps
 * up such folders left by ended processes. The constructor records the folder, then the file's
 * path once the page is fully written and closed; the destructor removes the folder with its
 * contents. The sweep recognises folders by the name, modes and owner the constructor gives them,
 * so the two must change together.
 */
#include "host/app/forwarding_page.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace host::app {

namespace fs = std::filesystem;

namespace {

const std::string kFolderPrefix = "kivo-studio-";
constexpr char kPageName[] = "studio.html";

// One pass over the input, so "a&b" becomes "a&amp;b" and no escape is escaped again. The result
// fits double-quoted attributes only: single quotes pass unchanged.
std::string attributeText(const std::string &text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '&')
      escaped += "&amp;";
    else if (c == '"')
      escaped += "&quot;";
    else if (c == '<')
      escaped += "&lt;";
    else
      escaped += c;
  }
  return escaped;
}

bool writeAll(int descriptor, const std::string &text) {
  std::size_t written = 0;
  while (written < text.size()) {
    // A write may take only part of the text, so each turn continues after the bytes already
    // accepted.
    const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      return false;
    written += static_cast<std::size_t>(count);
  }
  return true;
}

// The process id a folder of the page's name pattern records; nothing for another name.
std::optional<pid_t> recordedProcess(const std::string &name) {
  // Must match kFolderPrefix and the mkdtemp template. Nine digits at most keep the number within
  // a 32-bit pid_t.
  static const std::regex pattern("kivo-studio-([0-9]{1,9})-[A-Za-z0-9]{6}");
  std::smatch found;
  if (!std::regex_match(name, found, pattern))
    return std::nullopt;
  return static_cast<pid_t>(std::stol(found[1].str()));
}

bool ownedWithMode(const fs::path &path, mode_t type, mode_t mode) {
  struct stat status {};
  // lstat judges a symbolic link itself, not its target, so a link never passes as a folder or
  // file.
  return ::lstat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == type &&
         (status.st_mode & 07777) == mode && status.st_uid == ::getuid();
}

// Signal 0 only probes; EPERM means the process exists but belongs to another user.
bool processRuns(pid_t process) { return ::kill(process, 0) == 0 || errno == EPERM; }

// The folder holds the page alone (or nothing, when the studio ended while writing it).
bool holdsOnlyPage(const fs::path &folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error))
    if (entry->path().filename() != kPageName ||
        !ownedWithMode(entry->path(), S_IFREG, S_IRUSR | S_IWUSR))
      return false;
  // A folder that could not be read to its end counts as holding more, and is kept.
  return !error;
}

} // namespace

int ForwardingPage::removeStale(const fs::path &folder) {
  int removed = 0;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::optional<pid_t> process = recordedProcess(entry->path().filename().string());
    if (!process || *process == ::getpid() || processRuns(*process) ||
        !ownedWithMode(entry->path(), S_IFDIR, S_IRWXU) || !holdsOnlyPage(entry->path()))
      continue;
    std::error_code ignored;
    fs::remove(entry->path() / kPageName, ignored);
    // This removes only an empty folder, so the page has to go first.
    if (fs::remove(entry->path(), ignored))
      ++removed;
  }
  return removed;
}

ForwardingPage::ForwardingPage(const std::string &address) {
  std::error_code error;
  std::string pattern =
      (fs::temp_directory_path(error) / (kFolderPrefix + std::to_string(::getpid()) + "-XXXXXX"))
          .string();
  if (error || ::mkdtemp(pattern.data()) == nullptr)
    return;
  // Set before the file is opened, so the destructor removes the folder even when a later step
  // fails.
  folder_ = pattern;
  const fs::path file = folder_ / kPageName;
  const int descriptor =
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0)
    return;
  const std::string target = attributeText(address);
  const std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                           "<meta http-equiv=\"refresh\" content=\"0; url=" +
                           target + "\"><title>Kivo Studio</title></head>\n<body><a href=\"" +
                           target + "\">Open the studio</a></body></html>\n";
  const bool written = writeAll(descriptor, page);
  // Closing comes first in the condition, so the descriptor is released even after a failed write.
  if (::close(descriptor) == 0 && written)
    file_ = file;
}

ForwardingPage::~ForwardingPage() {
  if (folder_.empty())
    return;
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

} // namespace host::app
