// Whole-file reads and crash-safe rewrites for the files that stand in for Windows stores
// (the registry, profile files) and for saved documents: a writer writes a temporary file in the
// same folder, flushes it to disk and renames it over the original, so readers (and the file
// after a crash or power cut) see the old or the new content, never a short one.
#pragma once

#include "host/win32/unfinished_files.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace host::win32 {

// An exclusive advisory lock on "<path>.lock", held for the value's lifetime; it serialises
// read-modify-write cycles across threads and processes. The folder is created when missing.
class FileLock {
public:
  explicit FileLock(const std::string &path);
  ~FileLock();
  FileLock(const FileLock &) = delete;
  FileLock &operator=(const FileLock &) = delete;

  bool held() const { return fd_ >= 0; }

private:
  int fd_ = -1;
};

// The bytes of the file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::string &path);

// Replaces the file's content atomically, keeping its permissions when it exists; false when
// any step fails (the original is then untouched).
[[nodiscard]] bool replaceFile(const std::string &path, std::string_view content);
// The same, answering what went wrong (the step and the system's reason), or nothing.
[[nodiscard]] std::optional<std::string> replaceFileContent(const std::string &path,
                                                            std::string_view content);

// Writes the new content of `path` by calling `write` with the descriptor of a temporary file
// beside it (".<name>.tmp-XXXXXX", the name cut where the whole would be longer than the folder
// holds), which is then flushed and renamed over `path`; the folder is
// flushed after the rename so that the rename is on disk too. Keeps the permissions of the file
// it replaces. Temporary files that an earlier writer left behind, killed half-way, are removed
// first (a live writer holds a lock on its own); a writer's process ended by a signal it catches
// removes its own (removeUnfinishedFiles). `write` returns what went wrong, or nothing.
// Returns what went wrong, or nothing; on failure the original is untouched and the temporary
// file is gone.
using FileWriter = std::function<std::optional<std::string>(int fd)>;
[[nodiscard]] std::optional<std::string> replaceFileWith(const std::string &path,
                                                         const FileWriter &write);

// The new content of a file written now and put in its place later, or never: it waits beside
// the file under the name replaceFileWith gives its own, locked and known to
// removeUnfinishedFiles, until `place` renames it over the file; a value that goes unplaced
// removes it.
class PendingReplacement {
public:
  explicit PendingReplacement(std::string path);
  ~PendingReplacement();
  PendingReplacement(const PendingReplacement &) = delete;
  PendingReplacement &operator=(const PendingReplacement &) = delete;

  // The name the content waits under; empty when the file beside could not be made.
  [[nodiscard]] const std::string &waitingName() const { return temporary_; }
  // Fills the waiting file with a copy of `source`; what went wrong, or nothing.
  [[nodiscard]] std::optional<std::string> copyFrom(const std::string &source);
  // The waiting file was written again under its name by another writer: it is locked anew.
  void holdRewritten();
  // Puts the content in the file's place; what went wrong, or nothing (it then waits no more).
  [[nodiscard]] std::optional<std::string> place();

private:
  std::string path_;
  std::string temporary_;
  UnfinishedFile unfinished_;
  int fd_ = -1;
};

// Identity of a file's current content, so a cached parse can be reused until it changes.
struct FileStamp {
  bool exists = false;
  unsigned long long device = 0, inode = 0, size = 0;
  long long modifiedNs = 0;
  bool operator==(const FileStamp &) const = default;
};
FileStamp stampOf(const std::string &path);
// True when any later change to the file must give it another stamp. File times advance in the
// clock's coarse ticks, so a file changed a moment ago could change again within the same tick
// and keep its stamp: a cache keeps only what it read of a settled file.
bool isSettled(const FileStamp &stamp);

} // namespace host::win32
