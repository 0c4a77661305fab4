// The text value of a DISPLAY field, written between the field's two markers; and re-reading a
// body from the markers at the selection.
#include "kivo/word/elements/word_element_body.h"

#include "kivo/word/services/comment_reading.h"
#include "kivo/word/services/comment_stepping.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

#include <memory>

namespace {

constexpr int kTextValue = 0;

} // namespace

// Builds a second body from the markers at the selection and copies it over this one. When none is
// found this body keeps its old state, and the temporary body is freed on return either way.
void KivWordGenericKivoElement::refresh(KivoStatus &status) {
  const std::unique_ptr<KivWordGenericKivoElement> found(fromStartMarker(status));
  if (found) {
    assign(found.get());
  }
}

bool KivWordGenericKivoElement::isTextValue() const { return graphicState_ == kTextValue; }

KivoString KivWordGenericKivoElement::getValueText() const { return valueText_; }

// Writing a value moves the END marker, so its position is found again by stepping from the START
// marker to the next comment. When there is none, the old position stays.
void KivWordGenericKivoElement::findEndAfterValue(KivoStatus &status) {
  setCursor(status, getStartPosition());
  if (moveToNextCommentFromStart()) {
    endPosition_ = selectionStart();
  }
}

void KivWordGenericKivoElement::setValueText(KivoStatus &status, const KivoString &text,
                                             int paste) {
  KivoWordEdit edit;
  replaceTextBetween(status, getStartPosition(), getEndPosition(), text, paste);
  // The remembered text and end position change only after a successful write.
  if (status.isOk()) {
    valueText_ = text;
    findEndAfterValue(status);
  }
  edit.close();
}
