/*
 * Moves a DISPLAY command between the editor and the Word document. Reading looks up the element
 * at the selection and keeps it with its value kind and picture size; writing checks the command
 * text first, then makes a new field or changes the one kept. The last status links the steps: a
 * read that finds no field leaves the "no field" status there, and the placement check acts on
 * exactly that status.
 */
#include "kivo/edit/field_binding.h"

#include "kivo/command/field.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/picture_units.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/kivo_word_range.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/view_savers.h"

namespace {

constexpr int kNoFieldCode = 12;
constexpr int kPlacementRefusedCode = 7;
constexpr int kNoValueKindCode = 63;

} // namespace

// The status is built once, so checkPlacement can recognise it by comparing it with lastStatus_.
KivoFieldBinding::KivoFieldBinding() : noField_(kNoFieldCode, kMsgNoCommandOfKind) {}

KivoFieldBinding::~KivoFieldBinding() = default;

KivoStatus KivoFieldBinding::read(KivoString &text) {
  // The lookup leaves Word inside the element it found; a new command goes where the user is.
  KivoStatus status;
  const KivoWordRange selection(status);
  element_ = elementAtSelection(status, 1, 1, &lookupReport_);
  if (status.isOk() && element_.isFieldElement()) {
    const KivoFieldElement field = element_.toFieldElement(status);
    text = field.getCommandText(status);
    if (field.isGraphic()) {
      graphicSize_ = field.getGraphic().getSize();
      valueKind_ = graphicValue;
    } else {
      valueKind_ = textValue;
    }
    lastStatus_ = okStatus();
  } else {
    lastStatus_ = noField_;
  }
  // The outcome of putting the selection back has its own status, so it does not change what the
  // read answers.
  KivoStatus restored;
  selection.apply(restored);
  return lastStatus_;
}

// The verdict replaces the "no field" status, so asking again returns the same answer without a
// second check, until another read. After a read that found a field, it answers that read's
// status.
KivoStatus KivoFieldBinding::checkPlacement() {
  if (lastStatus_ == noField_) {
    lastStatus_ = okStatus();
    if (checkElementPlacement(element_, KivoFieldElement::classId()) == 0)
      lastStatus_ = KivoStatus(kPlacementRefusedCode, kMsgCommandNotPlaceable);
  }
  return lastStatus_;
}

void KivoFieldBinding::setGraphicSize(const KivoGraphicSize &size) {
  graphicSize_ = size;
  valueKind_ = graphicValue;
}

KivoStatus KivoFieldBinding::write(const KivoString &text) {
  KivoStatus status;
  // Building and describing the command comes first, so a text that fails here leaves the document
  // as it was.
  const Field command(status, text);
  const KivoString description = status.isOk() ? command.describe(status) : KivoString();
  if (!status.isOk())
    return status;
  if (valueKind_ == noValue)
    return KivoStatus(kNoValueKindCode, kMsgNoValueKind);
  KivoStatus loading;
  if (load(loading) == addsCommand) {
    const KivoStatus placement = checkPlacement();
    if (!placement.isOk())
      return placement;
    return createField(text, description);
  }
  return rewriteField(text, description);
}

KivoStatus KivoFieldBinding::createField(const KivoString &text, const KivoString &description) {
  KivoStatus status;
  const KivoFieldElement field =
      valueKind_ == graphicValue
          ? KivoFieldElement(status, text,
                             sizeInMeasurementUnit(graphicSize_, getMeasurementUnitName()))
          : KivoFieldElement(status, text, description);
  if (status.isOk())
    element_ = elementFromHandle(status, field);
  return status;
}

KivoStatus KivoFieldBinding::rewriteField(const KivoString &text, const KivoString &description) {
  KivoStatus status;
  KivoFieldElement field = element_.toFieldElement(status);
  if (!status.isOk())
    return status;
  if (field.isGraphic() != (valueKind_ == graphicValue)) {
    // A text field cannot take a picture's size, nor a picture a text: a new field of the
    // right kind takes the old one's place.
    const int start = element_.getWordElement(status).getStartPosition();
    if (!status.isOk())
      return status;
    element_.deleteElement(status);
    if (!status.isOk())
      return status;
    // A new field goes where the user's selection was saved: now where the old one stood.
    setCursor(status, start);
    if (status.isOk())
      saveSelectionRange(status);
    if (!status.isOk())
      return status;
    return createField(text, description);
  }
  // The command goes in before the value shown; if storing it fails, the shown value is left
  // alone.
  field.setCommandText(status, text);
  if (!status.isOk())
    return status;
  if (valueKind_ == graphicValue)
    field.setGraphicSize(status, sizeInMeasurementUnit(graphicSize_, getMeasurementUnitName()));
  else
    field.setValueText(status, description, 0, 0);
  return status;
}

KivoStatus KivoFieldBinding::remove() {
  KivoStatus status;
  element_.deleteElement(status);
  return status;
}
