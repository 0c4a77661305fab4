// KivoActiveDocumentKeeper: a scope in which the Word domain may switch to the document of one
// of its objects; when it ends, the document that was active before is active again with its
// selection where it was. Generation works in the template and the report, so reading a data
// document must never leave that document active or a user's selection moved.
#pragma once

#include "host/com/com_ptr.h"
#include "host/word/interfaces/word_object_model.h"
#include "kivo/foundation/kivo_status.h"

class KivoActiveDocumentKeeper {
public:
  KivoActiveDocumentKeeper();
  KivoActiveDocumentKeeper(const KivoActiveDocumentKeeper &) = delete;
  KivoActiveDocumentKeeper &operator=(const KivoActiveDocumentKeeper &) = delete;
  ~KivoActiveDocumentKeeper();

  // Makes the registered document of the id active, keeping its own selection to put back;
  // status 13 when no window shows it.
  void activate(KivoStatus &status, int documentId);
  // Notes the active document's selection, to be put back when the scope ends.
  void keepSelectionOfActive();

private:
  struct KeptSelection {
    host::com::ComPtr<host::word::automation::Document> document;
    long start = 0;
    long end = 0;
  };
  static bool readActive(KeptSelection &kept);
  static void putBack(const KeptSelection &kept);

  KeptSelection before_;
  bool hadActive_ = false;
  KeptSelection visited_;
  bool visitedKept_ = false;
};
