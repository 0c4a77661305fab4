#include "kivo/domains/word/active_document_keeper.h"

#include "kivo/word/automation/automation_support.h"
#include "kivo/word/elements/document_activation.h"

using namespace kivo_automation;

KivoActiveDocumentKeeper::KivoActiveDocumentKeeper() { hadActive_ = readActive(before_); }

KivoActiveDocumentKeeper::~KivoActiveDocumentKeeper() {
  if (visitedKept_) {
    putBack(visited_);
  }
  if (hadActive_) {
    putBack(before_);
  }
}

void KivoActiveDocumentKeeper::activate(KivoStatus &status, int documentId) {
  activateDocumentById(status, documentId);
  if (status.isOk()) {
    keepSelectionOfActive();
  }
}

void KivoActiveDocumentKeeper::keepSelectionOfActive() {
  if (visitedKept_) {
    return;
  }
  KeptSelection now;
  if (!readActive(now)) {
    return;
  }
  const auto fullName = [](const KeptSelection &kept) {
    return guarded([&] { return wordGet(kept.document, &Document::get_FullName); },
                   std::u16string());
  };
  // The document active before is put back anyway.
  if (hadActive_ && fullName(now) == fullName(before_)) {
    return;
  }
  visited_ = now;
  visitedKept_ = true;
}

bool KivoActiveDocumentKeeper::readActive(KeptSelection &kept) {
  try {
    kept.document = activeDocument();
    kept.start = wordGet(selection(), &Selection::get_Start);
    kept.end = wordGet(selection(), &Selection::get_End);
    return true;
  } catch (...) {
    return false;
  }
}

void KivoActiveDocumentKeeper::putBack(const KeptSelection &kept) {
  // A document closed in the meantime has nothing to put back.
  try {
    wordCall(kept.document, &Document::Activate);
    selectBounds(kept.start, kept.end);
  } catch (...) {
  }
}
