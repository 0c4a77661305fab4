#include "host/word/model/picture_file.h"

#include "host/word/docx/memory_budget.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::word {

namespace {

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode))
    return "a folder";
  if (S_ISFIFO(mode))
    return "a pipe";
  if (S_ISSOCK(mode))
    return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return "a device";
  return "no regular file";
}

std::string unreadable(const std::string &path) {
  return "The picture file could not be read: " + path + " (" + std::strerror(errno) + ")";
}

std::string notRegular(const std::string &path, mode_t mode) {
  return "The picture file is not a regular file: " + path + " is " + kindOf(mode);
}

std::string tooLarge(const std::string &path, std::uint64_t limit) {
  return "The picture file is too large: " + path + " holds more than " + docx::sizeText(limit) +
         ", more than a document may hold";
}

// The file opened for reading once it is known to be a regular file: the type is asked before
// opening (opening a device may act on it) and again of what was opened (the name may have been
// changed in between); a pipe opened without waiting for its writer cannot block. -1 with
// `problem` set otherwise.
int openRegular(const std::string &path, struct stat &info, std::string &problem) {
  if (::stat(path.c_str(), &info) != 0) {
    problem = unreadable(path);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    problem = notRegular(path, info.st_mode);
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    problem = unreadable(path);
    return -1;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = S_ISREG(info.st_mode) ? unreadable(path) : notRegular(path, info.st_mode);
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads up to `most` bytes; false, with errno, on a failed read.
bool readUpTo(int fd, std::vector<std::uint8_t> &bytes, std::uint64_t most) {
  constexpr std::size_t kPiece = 1 << 16;
  while (bytes.size() < most) {
    const std::size_t filled = bytes.size();
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, most - filled));
    bytes.resize(filled + want);
    const ssize_t got = ::read(fd, bytes.data() + filled, want);
    if (got < 0 && errno == EINTR) {
      bytes.resize(filled);
      continue;
    }
    bytes.resize(filled + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0)
      return false;
    if (got == 0)
      break;
  }
  return true;
}

} // namespace

PictureFileRead readPictureFile(const std::string &path, std::uint64_t limit) {
  PictureFileRead read;
  struct stat info {};
  const int fd = openRegular(path, info, read.problem);
  if (fd < 0)
    return read;
  if (static_cast<std::uint64_t>(info.st_size) > limit) {
    read.problem = tooLarge(path, limit);
  } else {
    read.bytes.reserve(static_cast<std::size_t>(info.st_size));
    // One byte past the limit tells a file that grew since it was measured.
    if (!readUpTo(fd, read.bytes, limit + 1))
      read.problem = unreadable(path);
    else if (read.bytes.size() > limit)
      read.problem = tooLarge(path, limit);
  }
  ::close(fd);
  if (!read.problem.empty())
    read.bytes = {};
  return read;
}

PictureFileRead readPictureFileStart(const std::string &path, std::size_t count) {
  PictureFileRead read;
  struct stat info {};
  const int fd = openRegular(path, info, read.problem);
  if (fd < 0)
    return read;
  if (!readUpTo(fd, read.bytes, count)) {
    read.problem = unreadable(path);
    read.bytes = {};
  }
  ::close(fd);
  return read;
}

} // namespace host::word
