#include "host/win32/atomic_file.h"

#include "host/win32/unfinished_files.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace host::win32 {

namespace {

bool writeAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    content.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

void createParentFolder(const std::string &path) {
  std::error_code ignored;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty())
    std::filesystem::create_directories(parent, ignored);
}

std::string failure(const char *what) {
  return std::string(what) + " (" + std::strerror(errno) + ")";
}

mode_t modeFor(const std::string &path) {
  struct stat original {};
  if (::stat(path.c_str(), &original) == 0)
    return original.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A temporary file nobody holds a lock on belongs to a writer that died before renaming it.
void removeAbandoned(const std::filesystem::path &folder, const std::string &prefix) {
  std::error_code error;
  for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || name.size() != prefix.size() + 6)
      continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
      continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(entry.path().c_str());
    ::close(fd);
  }
}

// A new temporary file beside the target, locked before anyone may take it for abandoned: the
// lock and the name are checked together, because another writer's clean-up can find the file
// between its creation and its lock, lock it first and remove it. Such a file is given up and
// another made. -1, with errno, when none can be made.
int createLockedTemporary(const std::filesystem::path &folder, const std::string &prefix,
                          UnfinishedFile &unfinished, std::string &temporary) {
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int fd = unfinished.create((folder / prefix).string(), temporary);
    if (fd < 0)
      return -1;
    struct stat opened {
    }, named{};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
        ::stat(temporary.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino)
      return fd;
    // Another process's clean-up holds the file or has removed it; the name is its to remove.
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// The name of the temporary files beside `target`, to which six letters and digits are added:
// ".NAME.tmp-". A name too long to take the additions in its folder is cut (at a character's
// start), so that any name the folder holds can be written.
std::string temporaryPrefix(const std::filesystem::path &folder,
                            const std::filesystem::path &target) {
  constexpr std::size_t kAdded = 1 + 5 + 6; // ".", ".tmp-", the six letters and digits
  long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (longest <= 0)
    longest = NAME_MAX;
  std::string name = target.filename().string();
  const std::size_t room = static_cast<std::size_t>(longest) > kAdded ? longest - kAdded : 1;
  if (name.size() > room) {
    std::size_t cut = room;
    while (cut > 1 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
      --cut;
    name.resize(cut);
  }
  return "." + name + ".tmp-";
}

void flushFolder(const std::filesystem::path &folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return;
  ::fsync(fd);
  ::close(fd);
}

} // namespace

FileLock::FileLock(const std::string &path) {
  createParentFolder(path);
  std::string lockPath = path + ".lock";
  fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0)
    return;
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0)
    ::close(fd_); // closing releases the lock
}

std::optional<std::string> readWholeFile(const std::string &path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return std::nullopt;
  std::string content;
  char chunk[16384];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0)
      break;
    content.append(chunk, static_cast<size_t>(got));
  }
  ::close(fd);
  return content;
}

bool replaceFile(const std::string &path, std::string_view content) {
  return !replaceFileContent(path, content);
}

std::optional<std::string> replaceFileContent(const std::string &path, std::string_view content) {
  createParentFolder(path);
  return replaceFileWith(path, [&](int fd) -> std::optional<std::string> {
    if (!writeAll(fd, content))
      return failure("cannot write the file");
    return std::nullopt;
  });
}

std::optional<std::string> replaceFileWith(const std::string &path, const FileWriter &write) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string prefix = temporaryPrefix(folder, target);
  removeAbandoned(folder, prefix);
  std::string temporary;
  // Known until it is renamed or removed, so that a signal that ends the process removes it.
  UnfinishedFile unfinished;
  // The lock is held until the rename, so that another writer's clean-up leaves the file alone.
  const int fd = createLockedTemporary(folder, prefix, unfinished, temporary);
  if (fd < 0)
    return failure("cannot write beside the file");
  std::optional<std::string> problem;
  if (::fchmod(fd, modeFor(path)) != 0)
    problem = failure("cannot set the file's permissions");
  if (!problem)
    problem = write(fd);
  // Flushed before the rename: a crash after it must not leave the name on an empty file.
  if (!problem && ::fsync(fd) != 0)
    problem = failure("cannot flush the file to disk");
  if (!problem && ::rename(temporary.c_str(), path.c_str()) != 0)
    problem = failure("cannot replace the file");
  if (problem)
    ::unlink(temporary.c_str());
  else
    flushFolder(folder);
  ::close(fd);
  return problem;
}

PendingReplacement::PendingReplacement(std::string path) : path_(std::move(path)) {
  namespace fs = std::filesystem;
  const fs::path target(path_);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string prefix = temporaryPrefix(folder, target);
  removeAbandoned(folder, prefix);
  fd_ = createLockedTemporary(folder, prefix, unfinished_, temporary_);
  if (fd_ < 0) {
    temporary_.clear();
  } else if (::fchmod(fd_, modeFor(path_)) != 0) {
    // The copy keeps the mode the file had; without it, it waits for nothing.
    ::unlink(temporary_.c_str());
    ::close(fd_);
    fd_ = -1;
    temporary_.clear();
  }
}

PendingReplacement::~PendingReplacement() {
  if (!temporary_.empty())
    ::unlink(temporary_.c_str());
  if (fd_ >= 0)
    ::close(fd_);
}

std::optional<std::string> PendingReplacement::copyFrom(const std::string &source) {
  if (temporary_.empty())
    return failure("cannot write beside the file");
  const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0)
    return failure("cannot read the file copied");
  std::optional<std::string> problem;
  if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)
    problem = failure("cannot write beside the file");
  char chunk[65536];
  while (!problem) {
    const ssize_t got = ::read(from, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      problem = failure("cannot read the file copied");
    else if (got == 0)
      break;
    else if (!writeAll(fd_, std::string_view(chunk, static_cast<size_t>(got))))
      problem = failure("cannot write beside the file");
  }
  ::close(from);
  return problem;
}

void PendingReplacement::holdRewritten() {
  if (temporary_.empty())
    return;
  const int fd = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0)
    return;
  (void)::flock(fd, LOCK_EX | LOCK_NB);
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = fd;
}

std::optional<std::string> PendingReplacement::place() {
  if (temporary_.empty())
    return failure("cannot write beside the file");
  // Flushed before the rename: a crash after it must not leave the name on an empty file.
  if (::fsync(fd_) != 0)
    return failure("cannot flush the file to disk");
  if (::rename(temporary_.c_str(), path_.c_str()) != 0)
    return failure("cannot replace the file");
  temporary_.clear();
  namespace fs = std::filesystem;
  const fs::path target(path_);
  flushFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
  return std::nullopt;
}

FileStamp stampOf(const std::string &path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return {};
  return {true, static_cast<unsigned long long>(info.st_dev),
          static_cast<unsigned long long>(info.st_ino),
          static_cast<unsigned long long>(info.st_size),
          static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

bool isSettled(const FileStamp &stamp) {
  // Well past the coarsest tick file times are kept in.
  constexpr long long marginNs = 100'000'000;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long nowNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  return stamp.exists && stamp.modifiedNs < nowNs - marginNs;
}

} // namespace host::win32
