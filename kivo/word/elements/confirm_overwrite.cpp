#include "kivo/word/elements/confirm_overwrite.h"

#include "host/ui/message_box.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/platform/file_status.h"
#include "kivo/foundation/platform/path_names.h"
#include "kivo/word/automation/document_list.h"

#include <cerrno>

namespace {

enum class FileState { Absent, Present, Unreadable };

// Only a file known to be absent may be written without asking: a file whose state cannot be
// read may well be there.
FileState fileState(const KivoString &name) {
  KivoStatHolder holder;
  if (statPath(name, holder) == 0) {
    return FileState::Present;
  }
  return errno == ENOENT ? FileState::Absent : FileState::Unreadable;
}

// The lock file another word processor keeps beside a document it has open (".~lock.NAME#"):
// Word would refuse to save over such a document, so replacing it is never the default.
KivoString otherProgramsLock(const KivoString &path) {
  KivoString lock = directoryOf(path);
  lock += "/.~lock.";
  lock += fileNameOf(path);
  lock += '#';
  return lock;
}

} // namespace

int askOverwrite(const KivoString &name, bool *unexamined) {
  switch (fileState(name)) {
  case FileState::Absent:
    return host::ui::IDYES;
  case FileState::Present: {
    const KivoString full = fullPathOf(name);
    const KivoString lock = otherProgramsLock(full);
    if (fileState(lock) == FileState::Present) {
      return showMessage(
          kMsgDocumentOpenElsewhere, full, lock,
          host::ui::MB_YESNOCANCEL | host::ui::MB_ICONEXCLAMATION | host::ui::MB_DEFBUTTON2, -1);
    }
    return showMessage(kMsgDocumentAlreadyExists, full,
                       host::ui::MB_YESNOCANCEL | host::ui::MB_ICONEXCLAMATION, -1);
  }
  case FileState::Unreadable:
    break;
  }
  showMessage(kMsgFileCannotBeExamined, name, host::ui::MB_OK | host::ui::MB_ICONEXCLAMATION, -1);
  if (unexamined != nullptr) {
    *unexamined = true;
  }
  return host::ui::IDCANCEL;
}

int confirmOverwrite(const KivoString &name, KivoStatus &status, int ask) {
  const int answer = ask != 0 ? askOverwrite(name) : host::ui::IDYES;
  if (answer == host::ui::IDYES) {
    status = saveActiveDocumentAs(name, 0);
  }
  return answer;
}
