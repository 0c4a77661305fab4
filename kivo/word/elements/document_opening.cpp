/*
 * Opens documents in Word and ties them to the document map. A name the map already knows is
 * answered with the registered body; otherwise Word opens the file, an id is drawn and the name is
 * bound under it. Both ways then meet at the optional lock and the final store into the map.
 * openFile goes through the same steps after copying a source file into place when the target is
 * missing.
 */
#include "kivo/word/elements/word_document.h"

#include "host/com/com_error.h"
#include "kivo/foundation/platform/path_names.h"
#include "kivo/foundation/system_utilities.h"
#include "kivo/word/elements/document_ids.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/elements/document_status_codes.h"

#include <iostream>

void KivoWordDocument::open(KivoStatus &status, int *opened, const KivoString &name, int option1,
                            int option2, int option3, int option4, int option5, int option6) {
  status = okStatus();
  if (name.isEmpty()) {
    status = KivoStatus(kDocumentBadArgument, kMsgFileRecordWithoutName);
    return;
  }
  const KivoString canonicalName = canonicalDocumentName(name);
  int openedHere = 0;
  *this = documentForName(status, canonicalName);
  // Being open is judged by the map. A registered document keeps its own settings; of the options,
  // only option2, the lock, still takes effect.
  if (!isNull() && status.isOk()) {
    std::cout << "Open requested: " << canonicalName << " (already open)" << std::endl;
    refreshName(status);
  } else {
    status = okStatus();
    reset();
    try {
      openDocumentFile(name, option1);
    } catch (const host::com::ComError &) {
      status = KivoStatus(kDocumentNotOpened, kMsgWordCannotOpenDocument);
      status.appendMessage(" ");
      status.appendMessage(name);
      if (opened != nullptr) {
        *opened = 0;
      }
      return;
    }
    openedHere = 1;
    const int documentId = nextDocumentId();
    setDocumentId(documentId);
    // Makes the entry that the later stores, here and in lockDocument, write into.
    bindDocumentName(status, name, documentId);
    if (status.isOk()) {
      init(status, documentId, option1, option2, option3, option4, option5, option6);
      readOnly_ = option1;
      locked_ = 0;
      refresh_ = option4;
      optionWord1_ = option5;
      optionWord2_ = option6;
    }
    refreshName(status);
  }
  if (opened != nullptr) {
    *opened = openedHere;
  }
  // opened is already set, so an error from locking can come with opened at 1; the store below is
  // then skipped.
  if (status.isOk() && option2 != 0) {
    lockDocument(status);
  }
  if (status.isOk()) {
    rebindDocument(status, *this);
  }
}

void KivoWordDocument::openFile(KivoStatus &status, const KivoString &sourceFile,
                                const KivoString &name, int option1, int option2, int option3,
                                int option4, int option5, int option6) {
  const KivoString canonicalName = canonicalDocumentName(name);
  const KivoString folder = directoryOf(canonicalName);
  const KivoString fileName = fileNameOf(canonicalName);
  // File names keep their case here, so the file itself is looked for, not a listing entry
  // that matches it without regard to case.
  const bool exists = !folder.isEmpty() && !fileName.isEmpty() && isFile(canonicalName);
  // An existing file is opened as it is, and sourceFile is then not used.
  if (!exists) {
    KivoStatus copied;
    copyLinkedFile(sourceFile, canonicalName, 0, copied);
    if (copied.isError()) {
      status = copied;
      return;
    }
  }
  int opened = 0;
  open(status, &opened, canonicalName, option1, option2, option3, option4, option5, option6);
}
