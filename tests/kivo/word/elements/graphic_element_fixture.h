// Tests of graphic elements against the word engine hosted in this program: a document holding
// one DISPLAY field, "Logo: [DISPLAY]<new field>[ENDDISP] end", whose value takes the pictures.
#pragma once

#include "kivo/word/elements/word_graphic_object.h"
#include "kivo/word/services/word_state_fixture.h"

namespace kivo_test {

class GraphicElementTest : public WordStateTest {
protected:
  void SetUp() override;

  // The reference mark of the document's comment of that 1-based index.
  static long markPosition(long index);
  // Between the DISPLAY field's two marks: where the graphic object's range lies.
  static KivoWordRange valueRange();
  // Text as the document layer reads it, inside an edit: hidden text and field codes shown.
  static KivoString textBetween(long start, long end);
  // The value's text as the element body reads it.
  static KivoString valueText();
  // A graphic object over the field's value, as the element body builds it.
  static KivoWordGraphicObject fieldObject();

  // Appends " [DISPLAY][ENDDISP] tail", a second field with an empty value; answers that value's
  // (empty) range.
  static KivoWordRange addEmptyField();

  static void setMeasurementUnit(long unit);
  static long commentCount();
  static long pictureCount();
  // The document's first inline picture.
  static host::com::ComPtr<host::word::automation::InlineShape> firstPicture();
  static KivoString textAfterField();
};

} // namespace kivo_test
