/*
 * Ties reading, checking, writing and removing to one stored element and one stored status.
 * Reading must come first: it finds the element at the selection and records either success or the
 * not-on-a-LIMIT status, which the placement check then interprets and the other steps build on.
 */
#include "kivo/edit/stipulator_binding.h"

#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/node_element.h"

KivoStipulatorBinding::KivoStipulatorBinding() : notOnLimit_(12, kMsgNoCommandOfKind) {}

KivoStipulatorBinding::~KivoStipulatorBinding() = default;

KivoStatus KivoStipulatorBinding::read(KivoString &text) {
  element_ = elementAtSelection(status_, 1, 1, &report_);
  if (!status_.isOk())
    return status_;
  KivoStatus kind;
  if (!element_.isNull() && element_.isStipulated(kind)) {
    text = element_.getCommandText(status_);
    return status_;
  }
  status_ = notOnLimit_;
  return status_;
}

KivoStatus KivoStipulatorBinding::checkPlacement() {
  // Only the not-on-a-LIMIT status leads to a placement test; any other failure from reading is
  // returned unchanged, and so is success.
  if (status_ == notOnLimit_) {
    status_ = okStatus();
    if (checkElementPlacement(element_, KivoNodeElement::classId()) == 0)
      status_ = KivoStatus(6, kMsgCommandNotPlaceable);
  }
  return status_;
}

KivoStatus KivoStipulatorBinding::write(const KivoString &text) {
  KivoStatus mode;
  const bool adding = getMode(mode) == addsCommand;
  if (adding) {
    const KivoStatus placed = checkPlacement();
    if (!placed.isOk())
      return placed;
  }
  KivoNodeElement node = element_.toNodeElement(status_);
  if (status_.isOk())
    node.setStipulator(status_, text, adding ? 0 : 1);
  return status_;
}

KivoStatus KivoStipulatorBinding::remove() {
  KivoStatus kind;
  // On a LIMIT the stipulator is removed through the parent element; otherwise the stored element
  // itself is used.
  if (!element_.isNull() && element_.isStipulated(kind)) {
    KivoElement parent;
    element_.getParent(status_, parent);
    if (!status_.isOk())
      return status_;
    element_ = parent;
  }
  KivoNodeElement node = element_.toNodeElement(status_);
  if (status_.isOk())
    node.removeStipulator(status_);
  return status_;
}
