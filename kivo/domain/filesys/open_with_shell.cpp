/*
 * Resolves the path to a file-system object and hands that object's full name to the shell,
 * reporting refusals and failures through the caller's status.
 */
#include "kivo/domain/filesys/open_with_shell.h"

#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/domain/filesys/filesys_object.h"
#include "kivo/foundation/system_utilities.h"

namespace {

constexpr int kCannotOpenCode = 8;

} // namespace

void openWithShell(KivoStatus &status, const KivoString &path) {
  KivoFileSysObject object(status, path, false);
  if (status.isError())
    return;
  // A separate status keeps the outcome of the class lookup out of the caller's.
  KivoStatus lookup;
  if (object.getClass(lookup) == getDirectoryClass(lookup) && isWindowsNT()) {
    status = KivoStatus(kCannotOpenCode, kMsgCannotOpenFolder);
    return;
  }
  if (!shellOpen(object.getFullName()))
    status = KivoStatus(kCannotOpenCode, kMsgShellOpenFailed, path);
}
