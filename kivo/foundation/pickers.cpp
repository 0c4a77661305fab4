/*
 * Fills a request for the host's picker from the caller's text, then overwrites that text with the
 * answer, so a caller that needs the old value after a cancelled choice must copy it first.
 */
#include "kivo/foundation/pickers.h"

#include "host/ui/pickers.h"
#include "kivo/foundation/messages.h"

using namespace host::ui;

void browseForFolder(KivoString &folder, host::win32::HWND owner, bool includeFiles) {
  UINT flags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;
  if (includeFiles)
    flags |= BIF_BROWSEINCLUDEFILES;
  // The caption follows the same switch as the flag above.
  KivoString caption = loadString(includeFiles ? kMsgBrowseFolderOrFile : kMsgBrowseFolder);
  std::optional<std::string> chosen =
      BrowseForFolder({owner, caption.str(), "", folder.str(), flags});
  folder = KivoString(chosen.value_or(""));
}

void browseForFile(KivoString &file, const KivoString &filter, host::win32::HWND owner) {
  std::optional<std::string> chosen =
      GetOpenFileName({owner, file.str(), filter.str(), OFN_HIDEREADONLY});
  file = KivoString(chosen.value_or(""));
}
