// The generator a run constructs: its log and change log, and the link records of the REPEATs
// being expanded.
#include "kivo/generation/document_generator.h"

#include "kivo/foundation/messages.h"

#include <memory>

// The link context gets a plain pointer to the log, so the log must be created first and live as
// long as the context uses it. The change log exists only when it is switched on; the logging
// methods test for it and otherwise do nothing.
KivoDocumentGenerator::KivoDocumentGenerator(const KivoGenDoc &document, int changeLogOn,
                                             int optionWord1, int optionWord2, int upgradeTitle)
    : KivoGeneratorCore(document), optionWord2_(optionWord2) {
  optionWord1_ = optionWord1;
  KivoStatus ignored;
  const KivoString fileName = document_.getDocumentFilename(ignored);
  log_ = std::make_unique<KivoMessageLog>(
      loadString(upgradeTitle != 0 ? kMsgUpgradeLogTitle : kMsgGenerationLogTitle, fileName));
  changeLogOn_ = changeLogOn;
  if (changeLogOn != 0) {
    KivoString title = loadString(kMsgChangeLogTitle);
    title += fileName;
    changeLog_ = std::make_unique<KivoGenerationChangeLog>(title);
  }
  context_ = KivoLinkContext(log_.get());
}

KivoDocumentGenerator::~KivoDocumentGenerator() = default;

// Saves the enclosing REPEAT's record before filling in the new one, so calls nest and each needs
// a matching endLinkRecord.
void KivoDocumentGenerator::beginLinkRecord(KivoMarker *insertionPoint, KivoMarker *repeatMarker,
                                            const Replicator &repeat) {
  records_.Push(current_);
  current_.insertionPoint = insertionPoint;
  current_.domainMark = repeat.hasDomainMark() ? 1 : 0;
  current_.replicatorName = repeat.getName();
  current_.repeatMarker = repeatMarker;
  current_.hasNested = repeat.hasNested() ? 1 : 0;
}

void KivoDocumentGenerator::endLinkRecord() {
  // Without a saved record the current one stays as it is.
  if (!records_.IsEmpty()) {
    current_ = records_.Top();
    records_.Pop();
  }
}

void KivoDocumentGenerator::logAddedObject(const KivoObject &object, int) {
  if (changeLog_) {
    KivoStatus status;
    changeLog_->logAdded(object.writeImage(status).c_str());
  }
}

void KivoDocumentGenerator::markRegionPair(KivoMarker *start, KivoMarker *end) {
  for (KivoMarker *marker : {start, end}) {
    if (marker == nullptr) {
      continue;
    }
    // A regeneration mode other than 0 or 1 sets no flag.
    if (regenerationMode_ == 0) {
      marker->setModeFlag0(true);
    } else if (regenerationMode_ == 1) {
      marker->setModeFlag1(true);
    }
  }
}

void KivoDocumentGenerator::logDeletedLink(const KivoString &text, int) {
  if (changeLog_) {
    changeLog_->logDeleted(text.c_str());
  }
}

// Changes the innermost record only; endLinkRecord brings back the outer REPEAT's own insertion
// point.
void KivoDocumentGenerator::setInsertionPoint(KivoMarker *marker) {
  current_.insertionPoint = marker;
}
