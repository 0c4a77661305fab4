// The temporary files that writers are filling now, beside the files they are to replace: a
// process ended by a signal half-way through a save removes them on its way out, where it would
// otherwise leave a hidden file as large as the document until the next save beside it. Each
// name is known before its file exists, so that no moment leaves a file unknown.
#pragma once

#include <string>

namespace host::win32 {

// One writer's temporary file, known to removeUnfinishedFiles from its creation until this value
// goes, once the file has its final name or is removed.
class UnfinishedFile {
public:
  UnfinishedFile();
  ~UnfinishedFile();
  UnfinishedFile(const UnfinishedFile &) = delete;
  UnfinishedFile &operator=(const UnfinishedFile &) = delete;

  // Creates a new file, `prefix` followed by six random letters and digits, for reading and
  // writing by this user only; answers its descriptor and its name, or -1 with errno.
  [[nodiscard]] int create(const std::string &prefix, std::string &name);

private:
  [[nodiscard]] int createKnown(const std::string &name);

  int slot_;
};

// Removes every file being written now, and refuses new ones: the process is ending. Safe inside
// a signal handler.
void removeUnfinishedFiles() noexcept;

} // namespace host::win32
