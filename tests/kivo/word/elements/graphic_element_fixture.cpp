/*
 * Builds a one-field document in the hosted Word engine and gives picture tests the means to reach
 * the field and measure the result. SetUp adds the markers in text order, so comment 1 is the
 * DISPLAY mark and comment 2 the ENDDISP mark. The helpers look up marks, text and pictures in the
 * active document at each call, so they still fit after an edit has moved the marks or the
 * document was reopened.
 */
#include "kivo/word/elements/graphic_element_fixture.h"

#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/automation/word_facade_fixture.h"
#include "kivo/word/services/word_edit_bracket.h"

namespace kivo_test {

using namespace host::word::automation;

namespace {} // namespace

void GraphicElementTest::SetUp() {
  WordStateTest::SetUp();
  type("Logo: ");
  addMarker("DISPLAY", "FCustomer.Logo");
  type("<new field>");
  addMarker("ENDDISP", "FCustomer.Logo");
  type(" end");
}

long GraphicElementTest::markPosition(long index) {
  ComPtr<Comment> comment = wordGet(wordGet(activeWordDocument(), &Document::get_Comments),
                                    &Comments::Item, static_cast<LONG>(index));
  return wordGet(wordGet(comment, &Comment::get_Reference), &Range::get_Start);
}

// A marker takes one character, so the value starts one past mark 1 and stops at mark 2. After
// SetUp, "Logo: " fills 0 to 5, mark 1 is at 6 and the value has eleven characters, which gives 7
// to 18.
KivoWordRange GraphicElementTest::valueRange() {
  KivoStatus status;
  return KivoWordRange(status, static_cast<int>(markPosition(1) + 1),
                       static_cast<int>(markPosition(2)));
}

KivoString GraphicElementTest::valueText() {
  KivoWordEdit edit;
  return getDocumentRangeText(valueRange().getStart(), valueRange().getEnd());
}

KivoWordGraphicObject GraphicElementTest::fieldObject() {
  return KivoWordGraphicObject(getActiveDocumentFullName(), valueText(), valueRange());
}

// Reads the new marks as comments 3 and 4, so it fits only the first call after SetUp. With
// nothing between them, the empty range lies at the END marker's own position.
KivoWordRange GraphicElementTest::addEmptyField() {
  type(" ");
  addMarker("DISPLAY", "FCustomer.Photo");
  addMarker("ENDDISP", "FCustomer.Photo");
  type(" tail");
  const int start = static_cast<int>(markPosition(3));
  EXPECT_EQ(markPosition(4), start + 1);
  KivoStatus status;
  return KivoWordRange(status, start + 1, start + 1);
}

void GraphicElementTest::setMeasurementUnit(long unit) {
  wordCall(wordGet(wordApplication, &Application::get_Options), &Options::put_MeasurementUnit,
           static_cast<LONG>(unit));
}

long GraphicElementTest::commentCount() {
  return wordGet(wordGet(activeWordDocument(), &Document::get_Comments), &Comments::get_Count);
}

long GraphicElementTest::pictureCount() {
  return wordGet(wordGet(activeWordDocument(), &Document::get_InlineShapes),
                 &InlineShapes::get_Count);
}

ComPtr<InlineShape> GraphicElementTest::firstPicture() {
  return wordGet(wordGet(activeWordDocument(), &Document::get_InlineShapes), &InlineShapes::Item,
                 LONG{1});
}

// Stops one short of the story's end to leave out the final paragraph mark.
KivoString GraphicElementTest::textAfterField() {
  return textBetween(markPosition(2) + 1, storyEnd() - 1);
}

KivoString GraphicElementTest::textBetween(long start, long end) {
  KivoWordEdit edit;
  return getDocumentRangeText(start, end);
}

} // namespace kivo_test
