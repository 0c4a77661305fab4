#include "kivo/word/elements/document_names.h"

#include "host/com/com_error.h"
#include "kivo/foundation/platform/path_names.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/elements/document_status_codes.h"

#include <cstdint>

KivoString canonicalDocumentName(const KivoString &name) {
  if (name.isEmpty() || !directoryOf(name).isEmpty()) {
    return name.isEmpty() ? name : canonicalFilePath(name);
  }
  if (isAbsolutePath(name)) {
    return normalizePath(name);
  }
  // A name without a folder, such as a new document's "Document1", counts as one in the current
  // folder, so that every road to a key gives the same text.
  KivoString full = currentDirectory();
  full += kPathSeparator;
  full += std::string_view(name);
  return full;
}

int openDocumentIndex(const KivoString &canonicalName) {
  QX_TUnboundedSequence<KivoString> names;
  listOpenDocuments(names);
  for (std::uint32_t index = 0; index < names.Length(); ++index) {
    if (canonicalDocumentName(names[index]) == canonicalName) {
      return static_cast<int>(index) + 1;
    }
  }
  return 0;
}

KivoString activeDocumentFullName() { return getActiveDocumentFileName(1); }

KivoString currentDocumentFullName() { return getActiveDocumentFullName(); }

KivoString activeWindowCaption() { return getActiveWindowCaption(); }

// Word keeps no value at all for a document never saved, and says so with an error.
bool isNeverSaved() {
  try {
    return getLastSavedTimeText().isEmpty();
  } catch (const host::com::ComError &) {
    return true;
  }
}

void activateDocumentWindow(KivoStatus &status, const KivoString &name) {
  if (activateWindowByCaption(name) == 0) {
    status = KivoStatus(kDocumentNotActivated, kMsgNoWindowWithCaption);
  }
}

void openDocumentFile(const KivoString &name, int readOnly) {
  openDocument(name, static_cast<short>(readOnly));
}
