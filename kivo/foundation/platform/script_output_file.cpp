/*
 * Holds a temporary file from construction to destruction through one open descriptor. Writing and
 * reading share that descriptor's offset, so replaceWith and readAll each go back to the start
 * first. Both need isOpen to be true.
 */
#include "kivo/foundation/platform/script_output_file.h"

#include "host/win32/environment.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string temporaryFolder() {
  for (const char *variable : {"TMP", "TMPDIR"}) {
    auto folder = host::win32::environmentVariable(variable);
    // An empty variable counts as unset, which also keeps pattern.back() in the constructor valid.
    if (folder && !folder->empty())
      return *folder;
  }
  return "/tmp";
}

} // namespace

KivoScriptOutputFile::KivoScriptOutputFile() {
  std::string pattern = temporaryFolder();
  if (pattern.back() != '/')
    pattern += '/';
  pattern += "~SXXXXXX.tmp";
  // The six X are replaced in place, so pattern then holds the real name; 4 is the length of
  // ".tmp".
  descriptor_ = ::mkostemps(pattern.data(), 4, O_CLOEXEC);
  if (descriptor_ < 0)
    creationError_ = errno;
  else
    name_ = std::move(pattern);
}

KivoScriptOutputFile::~KivoScriptOutputFile() {
  if (descriptor_ < 0)
    return;
  ::close(descriptor_);
  ::unlink(name_.c_str());
}

bool KivoScriptOutputFile::replaceWith(const std::string &text) {
  // Truncating does not move the offset; without the seek the new text would follow a gap of zero
  // bytes.
  if (::ftruncate(descriptor_, 0) != 0 || ::lseek(descriptor_, 0, SEEK_SET) != 0)
    return false;
  return ::write(descriptor_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::optional<std::string> KivoScriptOutputFile::readAll() {
  if (::lseek(descriptor_, 0, SEEK_SET) != 0)
    return std::nullopt;
  std::string text;
  char buffer[8192];
  for (;;) {
    ssize_t count = ::read(descriptor_, buffer, sizeof buffer);
    if (count == 0)
      return text;
    if (count < 0) {
      if (errno == EINTR)
        continue;
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
}
