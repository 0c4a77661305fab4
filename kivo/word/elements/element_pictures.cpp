// The picture value of a DISPLAY field: read back, the placeholder put in, resized, and a
// picture file written between the field's two markers.
#include "kivo/word/elements/word_element_body.h"

#include "kivo/word/services/kivo_word_range.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

namespace {

constexpr int kPictureValue = 1;

} // namespace

bool KivWordGenericKivoElement::hasGraphic() const { return graphicState_ == kPictureValue; }

KivoWordRange KivWordGenericKivoElement::valueRange(KivoStatus &status) const {
  return KivoWordRange(status, getStartPosition() + 1, getEndPosition());
}

KivoGraphic KivWordGenericKivoElement::getGraphic(KivoStatus &) {
  if (!hasGraphic()) {
    return KivoGraphic();
  }
  KivoWordEdit edit;
  KivoGraphic graphic = graphicObject_.getGraphic();
  edit.close();
  return graphic;
}

void KivWordGenericKivoElement::insertGraphic(KivoStatus &status, const KivoGraphic &graphic) {
  KivoWordEdit edit;
  insertPlaceholderGraphic(status, graphic.getSize(), valueRange(status));
  setCursor(status, getStartPosition());
  refresh(status);
  edit.close();
}

void KivWordGenericKivoElement::setGraphicSize(KivoStatus &status, const KivoGraphicSize &size) {
  KivoWordEdit edit;
  graphicObject_.setRange(valueRange(status));
  graphicObject_.setPictureSize(status, size);
  edit.close();
}

KivoGraphic KivWordGenericKivoElement::setGraphic(KivoStatus &status, const KivoGraphic &graphic) {
  KivoWordEdit edit;
  graphicObject_.setRange(valueRange(status));
  graphicObject_.writePicture(status, graphic);
  // The picture replaced the old value, so the END marker moved: later edits of this body
  // must find it where it stands now.
  findEndAfterValue(status);
  edit.close();
  return KivoGraphic();
}
