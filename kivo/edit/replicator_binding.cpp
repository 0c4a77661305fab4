/*
 * Finds the REPEAT at the selection and changes the document through the node that holds it. read
 * must come first: it fills element_ for the later calls, and its outcome in last_ decides whether
 * checkPlacement tests anything.
 */
#include "kivo/edit/replicator_binding.h"

#include "kivo/foundation/messages.h"
#include "kivo/word/elements/gen_doc_functions.h"

namespace {

constexpr int kNoRepeatCode = 12;
constexpr int kPlacementRefusedCode = 6;

} // namespace

KivoReplicatorBinding::KivoReplicatorBinding()
    : noRepeat_(kNoRepeatCode, kMsgNoCommandOfKind) {}

KivoReplicatorBinding::~KivoReplicatorBinding() = default;

KivoStatus KivoReplicatorBinding::read(KivoString &text) {
  KivoStatus status;
  element_ = elementAtSelection(status, 1, 1, &report_);
  KivoStatus kind;
  if (status.isOk() && element_.isNodeElement() && element_.isReplicator(kind)) {
    text = element_.getCommandText(status);
    last_ = status;
  } else {
    // A failed lookup of the selection is answered in the same way as a selection without a
    // REPEAT.
    last_ = noRepeat_;
  }
  return last_;
}

KivoStatus KivoReplicatorBinding::checkPlacement() {
  if (last_ == noRepeat_) {
    last_ = okStatus();
    if (checkElementPlacement(element_, KivoNodeElement::classId()) == 0)
      return KivoStatus(kPlacementRefusedCode, kMsgCommandNotPlaceable);
  }
  return okStatus();
}

KivoNodeElement KivoReplicatorBinding::commandNode(KivoStatus &status) const {
  // A copy, so that stepping to the parent leaves element_ at the selection.
  KivoElement node = element_;
  KivoStatus kind;
  if (node.isReplicator(kind)) {
    KivoElement parent;
    node.getParent(status, parent);
    if (!status.isOk())
      return KivoNodeElement();
    node = parent;
  }
  return node.toNodeElement(status);
}

KivoStatus KivoReplicatorBinding::write(const KivoString &text) {
  KivoStatus status;
  if (getMode(status) == addsCommand) {
    // The last argument of setReplicator is 0 for a new command here and 1 for the rewriting of an
    // existing one below.
    KivoNodeElement node = element_.toNodeElement(status);
    if (status.isOk())
      node.setReplicator(status, text, 0);
    return status;
  }
  KivoNodeElement node = commandNode(status);
  if (status.isOk())
    node.setReplicator(status, text, 1);
  return status;
}

KivoStatus KivoReplicatorBinding::remove() {
  KivoStatus status;
  KivoNodeElement node = commandNode(status);
  if (status.isOk())
    node.removeReplicator(status);
  return status;
}
