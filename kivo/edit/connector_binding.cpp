/*
 * Connects the OPEN command's text with the element at the selection. read comes first: it stores
 * the element and the status on which checkPlacement, write and remove rely.
 */
#include "kivo/edit/connector_binding.h"

#include "kivo/foundation/messages.h"
#include "kivo/word/elements/connector_element.h"
#include "kivo/word/elements/gen_doc_functions.h"

namespace {

constexpr int kNotAtSelectionCode = 12;
constexpr int kNotPlaceableCode = 7;

} // namespace

KivoConnectorBinding::KivoConnectorBinding()
    : noOpenCommand_(kNotAtSelectionCode, kMsgNoCommandOfKind) {}

KivoConnectorBinding::~KivoConnectorBinding() = default;

KivoStatus KivoConnectorBinding::read(KivoString &text) {
  last_ = okStatus();
  element_ = elementAtSelection(last_, 1, 1, &report_);
  if (!last_.isOk())
    return last_;
  if (!element_.isConnectorElement()) {
    last_ = noOpenCommand_;
    return last_;
  }
  text = element_.getCommandText(last_);
  return last_;
}

KivoStatus KivoConnectorBinding::checkPlacement() {
  // Placement matters only when read found no OPEN command. After any other outcome, success or
  // failure, that status is passed on unchanged.
  if (!(last_ == noOpenCommand_))
    return last_;
  if (checkElementPlacement(element_, KivoConnectorElement::classId()) == 0)
    return KivoStatus(kNotPlaceableCode, kMsgCommandNotPlaceable);
  return okStatus();
}

KivoStatus KivoConnectorBinding::write(const KivoString &text) {
  KivoStatus status;
  if (getMode(status) == addsCommand) {
    // Constructing the element is what inserts the marker; the object itself is not needed
    // afterwards, only its status.
    const KivoConnectorElement made(status, text);
    return status;
  }
  // An existing command is rewritten in place, and a failed conversion returns before its text is
  // touched.
  KivoConnectorElement open = element_.toConnectorElement(status);
  if (!status.isOk())
    return status;
  open.setCommandText(status, text);
  return status;
}

KivoStatus KivoConnectorBinding::remove() {
  KivoStatus status;
  element_.deleteElement(status);
  return status;
}
