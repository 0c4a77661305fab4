// A DISPLAY field's value written as text and as a picture, in the template LibreOffice wrote:
// "Name: " [DISPLAY 4] "NAME" [ENDDISP 5] " size " [DISPLAY 6][ENDDISP 7], whose second field
// holds an empty value right before its END marker.
#include "host/word/automation/automation_test_support.h"
#include "host/word/interfaces/word_calls.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/elements/element_edits_fixture.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

namespace kivo_test {
namespace {

using namespace host::word::automation;

// Both constants number the START marks. Writing a value adds no marks, so the numbers hold
// through a whole test even when the positions move.
constexpr int kName = 4;
constexpr int kSize = 6;

class FieldValues : public ElementEditTest {
protected:
  void SetUp() override {
    ElementEditTest::SetUp();
    openStoredTemplate("element_template.docx");
  }

  // The field as read again from its markers.
  static ElementShape reread(int mark) { return shapeOf(elementAtMark(mark)); }

  // Word answers one colour for the whole range and an undefined value when colours are mixed, so
  // comparing the result with one colour checks all the characters at once.
  static LONG colourOf(long start, long end) {
    KivoWordEdit edit;
    return wordGet(
        wordGet(kivo_automation::documentRange(kivo_automation::activeDocument(), start, end),
                &Range::get_Font),
        &Font::get_Color);
  }

  // Cuts the paragraph with both fields out of the layout, from "Name: " up to the next slash. A
  // value with a slash in it would be cut short, and a layout without "Name: " makes substr()
  // throw.
  static std::string fieldsLine() {
    const std::string text = layout();
    const std::size_t from = text.find("Name: ");
    return text.substr(from, text.find('/', from) - from);
  }
};

TEST_F(FieldValues, TextValuesReplaceTheOldOneInBlue) {
  struct Step {
    int mark;
    const char *value;
    const char *line;
  };
  // The steps build on each other, so each line also shows what the other field kept. They cover
  // text over text, empty over empty, text over empty, empty over text and empty over empty once
  // more.
  const Step steps[] = {
      {kName, "Alice Smith", "Name: [DISPLAY]Alice Smith[ENDDISP] size [DISPLAY][ENDDISP]"},
      {kSize, "", "Name: [DISPLAY]Alice Smith[ENDDISP] size [DISPLAY][ENDDISP]"},
      {kSize, "12 kB", "Name: [DISPLAY]Alice Smith[ENDDISP] size [DISPLAY]12 kB[ENDDISP]"},
      {kName, "", "Name: [DISPLAY][ENDDISP] size [DISPLAY]12 kB[ENDDISP]"},
      {kName, "", "Name: [DISPLAY][ENDDISP] size [DISPLAY]12 kB[ENDDISP]"},
  };
  for (const Step &step : steps) {
    // The handle is fetched anew in each step because a value of another length moves the marks
    // behind it: "Alice Smith" for "NAME" pushes them on by 7.
    const ElementPtr field = elementAtMark(step.mark);
    ASSERT_TRUE(field->isField());
    KivoStatus status;
    // With 0 as the last argument the given text becomes the value; APastedValue passes 1 and gets
    // the clipboard's content.
    field->setValueText(status, step.value, 0);
    ASSERT_TRUE(status.isOk()) << status.getMessage();
    EXPECT_EQ(fieldsLine(), step.line);
    EXPECT_EQ(field->getValueText().str(), step.value);
    // The handle that wrote the value must have moved its own end position, so it is compared with
    // one freshly read from the markers.
    EXPECT_EQ(shapeOf(*field), reread(step.mark)) << "the END marker is found where it went";
    // An empty value has no character whose colour could be asked.
    if (*step.value != '\0') {
      // The 1 skips the START mark, and the exclusive end leaves out the END mark. Word keeps red
      // in the lowest byte of a colour, so 0xFF0000 is blue.
      EXPECT_EQ(colourOf(field->getStartPosition() + 1, field->getEndPosition()), 0xFF0000);
    }
  }
  saveAndReopen("values.docx");
  EXPECT_EQ(fieldsLine(), "Name: [DISPLAY][ENDDISP] size [DISPLAY]12 kB[ENDDISP]");
  expectEveryMarkerPaired();
  EXPECT_EQ(elementAtMark(kSize)->getValueText().str(), "12 kB");
  EXPECT_TRUE(elementAtMark(kSize)->isTextValue());
}

TEST_F(FieldValues, APastedValue) {
  KivoStatus status;
  const long theEnd = positionOf("The end");
  // "The end" has 7 characters; the full stop behind it is not copied.
  select(theEnd, theEnd + 7);
  copySelectionToClipboard();
  const ElementPtr field = elementAtMark(kSize);
  field->setValueText(status, "", 1);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(fieldsLine(), "Name: [DISPLAY]NAME[ENDDISP] size [DISPLAY]The end[ENDDISP]");
  EXPECT_EQ(shapeOf(*field), reread(kSize));
}

TEST_F(FieldValues, APlaceholderPictureReplacesAnEmptyValueAndIsResized) {
  KivoStatus status;
  const ElementPtr field = elementAtMark(kSize);
  EXPECT_FALSE(field->hasGraphic());
  // Asking a field without a picture for its graphic gives an empty one.
  EXPECT_EQ(field->getGraphic(status), KivoGraphic());
  field->insertGraphic(status, KivoGraphic("", 2, KivoGraphicSize(2.0F, 1.0F, 0)));
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  ASSERT_TRUE(field->hasGraphic());
  EXPECT_EQ(shapeOf(*field), reread(kSize)) << "the END marker is kept";
  const KivoGraphic placeholder = field->getGraphic(status);
  EXPECT_TRUE(placeholder.getFileName().str().ends_with(".930816")) << placeholder.getFileName();
  EXPECT_EQ(placeholder.getSize(), KivoGraphicSize(2.0F, 1.0F, 0));

  // The new size is checked after the file is reopened, which shows that it reached the document
  // and not just the handle.
  field->setGraphicSize(status, KivoGraphicSize(3.0F, 1.5F, 0));
  ASSERT_TRUE(status.isOk()) << status.getMessage();

  saveAndReopen("placeholder.docx");
  expectEveryMarkerPaired();
  const ElementPtr again = elementAtMark(kSize);
  ASSERT_TRUE(again->hasGraphic());
  EXPECT_EQ(again->getGraphic(status).getSize(), KivoGraphicSize(3.0F, 1.5F, 0));
  // The neighbouring field must come through the insertion and the resizing with its text intact.
  EXPECT_EQ(elementAtMark(kName)->getValueText().str(), "NAME");
}

TEST_F(FieldValues, APictureFileReplacesTheValue) {
  KivoStatus status;
  const std::filesystem::path dot = folder_.path() / "dot.png";
  writePng(dot);
  const ElementPtr field = elementAtMark(kName);
  // The field held the text "NAME" and no picture, and the call answers an empty graphic.
  EXPECT_EQ(field->setGraphic(status, KivoGraphic(dot.string(), 4, KivoGraphicSize())),
            KivoGraphic());
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(shapeOf(*field), reread(kName)) << "the END marker is found where it went";

  saveAndReopen("picture.docx");
  expectEveryMarkerPaired();
  const ElementPtr again = elementAtMark(kName);
  ASSERT_TRUE(again->hasGraphic());
  // The picture's path is still known after reopening, so it is kept in the saved document.
  EXPECT_EQ(again->getGraphic(status).getFileName().str(), dot.string());
  EXPECT_EQ(elementAtMark(kSize)->getValueText().str(), "");
}

} // namespace
} // namespace kivo_test
