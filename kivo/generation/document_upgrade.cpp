// The document upgrade: every command marker of the active document decoded and written back in
// the current stored form, so that documents written with older forms keep working. A marker
// that does not decode keeps its text and its message goes to the log.
#include "kivo/generation/generator.h"

#include "kivo/command/connector.h"
#include "kivo/command/field.h"
#include "kivo/command/stipulator.h"
#include "kivo/domain/current_document.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/comment_cache.h"
#include "kivo/word/services/comment_insertion.h"
#include "kivo/word/services/domain_schemas.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/view_savers.h"
#include "kivo/word/services/word_edit_bracket.h"

namespace {

constexpr int kMessageBoxQuestion = 36;
// A schema that cannot be loaded because the user cancelled; nothing to show.
constexpr int kSchemaCancelledCode = 64;
constexpr const char *kTableInfoTag = "TABLEINFO";

// The text in its current stored form, with its TABLEINFO tail set aside and put back after it.
// Failures leave the status failed and answer nothing.
KivoString upgradedText(KivoStatus &status, const KivoMarker &marker) {
  std::string text = marker.getText();
  std::string tail;
  const std::size_t tag = text.find(kTableInfoTag);
  if (tag != std::string::npos && tag > 0) {
    tail = text.substr(tag);
    text.erase(tag);
  }
  KivoString encoded;
  if (marker.isMaster()) {
    text[0] = 'R';
    encoded = Replicator(status, KivoString(text)).encodeWithNested(status);
    if (status.isOk()) {
      encoded.charAt(0) = 'M';
    }
  } else if (marker.isRepeat()) {
    encoded = Replicator(status, KivoString(text)).encodeWithNested(status);
  } else if (marker.isLimit()) {
    encoded = Stipulator(status, KivoString(text)).encode(status);
  } else if (marker.isDisplay()) {
    encoded = Field(status, KivoString(text)).encode(status);
  } else if (marker.isOpen()) {
    encoded = Connector(status, KivoString(text)).encode(status);
  } else {
    setCurrentDocumentName(getActiveDocumentFullName());
    const KivoObject object(KivoString(text), status);
    if (status.isOk() && object.isUndefined()) {
      status = KivoStatus(63, KivoString());
    }
    if (status.isOk()) {
      encoded = object.writeImage(status);
    }
  }
  if (!status.isOk()) {
    return KivoString();
  }
  if (!tail.empty()) {
    // The tail stays a field of its own for the REPEAT decoder.
    if (!encoded.isEmpty() && encoded.str().back() != ':') {
      encoded += ":";
    }
    encoded += tail;
  }
  return encoded;
}

KivoMessageId upgradeFailure(const KivoMarker &marker) {
  return marker.isMaster()    ? kMsgUpgradeMasterFailed
         : marker.isRepeat()  ? kMsgUpgradeRepeatFailed
         : marker.isLimit()   ? kMsgUpgradeLimitFailed
         : marker.isDisplay() ? kMsgUpgradeDisplayFailed
         : marker.isOpen()    ? kMsgUpgradeOpenFailed
                              : kMsgUpgradeLinkFailed;
}

} // namespace

KivoStatus KivoGeneratorCore::upgradeDocument() {
  KivoStatus status;
  progress_->start(status);
  progress_->setText(loadString(kMsgUpgradeTitle));
  if (isCancelled()) {
    return status;
  }
  beginWordEdit();
  goToTarget("\\EndOfDoc");
  cacheCommentsBeforeSelection();
  markers_->clear();
  if (const auto &comments = getCachedComments()) {
    (void)markers_->load(comments.get(), 1);
  }
  loadDomainSchemas(*markers_, status, 1);
  if (!status.isOk()) {
    if (status.getCode() != kSchemaCancelledCode) {
      status.display();
    }
  } else {
    const int count = markers_->getCount();
    markers_->reset();
    for (KivoMarker *m = &markers_->current(); !m->isEmpty() && !isCancelled();
         m = &markers_->next(1)) {
      if (m->getEndFlag() != 0) {
        continue;
      }
      status = okStatus();
      const KivoString text = upgradedText(status, *m);
      if (!status.isOk()) {
        log_->addMessage(status, loadString(upgradeFailure(*m)), m->getPosition(), 0);
      } else {
        KivoStatus writing;
        setCommentTextAt(writing, m->getPosition(), text);
        m->setText(text);
        if (KivoMarker *partner = m->getPartner(); partner != nullptr && !m->isOpen()) {
          setCommentTextAt(writing, partner->getPosition(), text);
          partner->setText(text);
        }
      }
      KivoStatus progress;
      progress_->reportId(kMsgUpgradingCommands, progress,
                          20 + (count > 0 ? 80 * markers_->getStepCount() / count : 0));
    }
    status = okStatus();
    if (log_->hasEntries()) {
      if (showMessage(kMsgLogQuestion, kMessageBoxQuestion, -1) == 6) {
        restoreFieldCodes();
        log_->writeToDocument(getActiveDocumentFullName(), KivoString());
      } else {
        log_->clearEntries();
      }
    }
  }
  endWordEdit(0, 0);
  goToTarget("\\StartOfDoc");
  KivoStatus stopped;
  progress_->stop(stopped);
  markers_->clear();
  return status;
}
