// The picture operations of graphic elements on a real document: the placeholder inserted into
// a DISPLAY field's value at a size in Word's measurement unit, read back, resized, and kept
// through a save and reload.
#include "kivo/word/elements/graphic_element_fixture.h"

#include "host/word/automation/automation_test_support.h"
#include "kivo/domain/current_document.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/elements/picture_files.h"
#include "kivo/word/services/word_edit_bracket.h"
#include "support/temp_dir.h"

#include <filesystem>

namespace kivo_test {

namespace {

using namespace host::word::automation;

constexpr float kPointsPerCentimetre = 28.346457f;
// Options.MeasurementUnit.
constexpr long kInches = 0, kCentimetres = 1, kMillimetres = 2, kPoints = 3, kPicas = 4;

// The first pass replaces the typed value and each later pass the placeholder of the pass before,
// so a count of one picture also shows that the old one is gone.
TEST_F(GraphicElementTest, PlaceholderReplacesTheValueAtItsSizeInTheMeasurementUnit) {
  struct Case {
    long unit;
    KivoGraphicSize size;
    float width; // points
    float height;
  };
  // The third number of a size is its unit, numbered as in Options.MeasurementUnit, and it matches
  // the case's unit. A pica is 12 points, so 2 by 1 picas give 24 by 12; 20 millimetres are 2
  // centimetres, about 56.69 points.
  const Case cases[] = {
      {kPicas, KivoGraphicSize(2, 1, 4), 24, 12},
      {kCentimetres, KivoGraphicSize(1, 1, 1), kPointsPerCentimetre, kPointsPerCentimetre},
      {kMillimetres, KivoGraphicSize(20, 10, 2), 2 * kPointsPerCentimetre, kPointsPerCentimetre},
      {kPoints, KivoGraphicSize(30, 15, 3), 30, 15},
      {kInches, KivoGraphicSize(1, 0.5f, 0), 72, 36},
  };
  for (const Case &c : cases) {
    setMeasurementUnit(c.unit);
    KivoStatus status;
    {
      // The edit ends with this block, so the checks below see the document as it is left outside
      // an edit.
      KivoWordEdit edit;
      insertPlaceholderGraphic(status, c.size, valueRange());
    }
    // A fatal check: the later cases build on this pass's picture, so a failure ends the whole
    // loop.
    ASSERT_TRUE(status.isOk()) << status.getMessage();
    // The value, and only the value, gave way: one picture, both markers and the text after.
    ASSERT_EQ(pictureCount(), 1) << c.unit;
    EXPECT_EQ(commentCount(), 2) << c.unit;
    EXPECT_EQ(textAfterField().str(), " end") << c.unit;
    ComPtr<InlineShape> picture = firstPicture();
    EXPECT_NEAR(wordGet(picture, &InlineShape::get_Width), c.width, 1e-3) << c.unit;
    EXPECT_NEAR(wordGet(picture, &InlineShape::get_Height), c.height, 1e-3) << c.unit;
    // Compared with the option's present value rather than a fixed style, so the check holds
    // whatever default border Word is set to.
    EXPECT_EQ(wordGet(wordGet(picture, &InlineShape::get_Borders), &Borders::get_OutsideLineStyle),
              wordGet(wordGet(wordApplication, &Application::get_Options),
                      &Options::get_DefaultBorderLineStyle));
    ComPtr<LinkFormat> link = wordGet(picture, &InlineShape::get_LinkFormat);
    EXPECT_EQ(wordGet(link, &LinkFormat::get_SourceFullName),
              host::com::utf16FromUtf8(placeholderPicturePath().str()));
    // The placeholder is linked and also stored in the document, unlike the picture file written
    // in a later test.
    EXPECT_EQ(wordGet(link, &LinkFormat::get_SavePictureWithDocument), VARIANT_TRUE);

    // Read back: no placeholder's name, and the size in the unit it was given in.
    KivoGraphic graphic = fieldObject().getGraphic();
    // The link's source is the placeholder file, but the graphic is named after the document with
    // a fixed suffix, so a caller never sees the placeholder's path.
    EXPECT_EQ(graphic.getFileName().str(), getActiveDocumentFullName().str() + ".930816");
    // Word holds the size in points, so reading back converts a second time and floats may differ
    // slightly: 1 cm becomes about 28.346 points and then 1 cm again.
    EXPECT_NEAR(graphic.getSize().getWidth(), c.size.getWidth(), 1e-4) << c.unit;
    EXPECT_NEAR(graphic.getSize().getHeight(), c.size.getHeight(), 1e-4) << c.unit;
    EXPECT_EQ(graphic.getSize().getUnits(), c.size.getUnits()) << c.unit;
  }
}

// An empty value must not take the END marker with it.
TEST_F(GraphicElementTest, PlaceholderIntoAnEmptyValueKeepsBothMarkers) {
  const KivoWordRange empty = addEmptyField();
  KivoStatus status;
  insertPlaceholderGraphic(status, KivoGraphicSize(1, 1, 0), empty);
  EXPECT_EQ(commentCount(), 4);
  EXPECT_EQ(pictureCount(), 1);
  // Before the insertion the END marker stood exactly at the range's start. A greater position now
  // means that the picture went in ahead of it, between the two markers.
  EXPECT_GT(markPosition(4), empty.getStart());
  EXPECT_EQ(textBetween(markPosition(4) + 1, storyEnd() - 1).str(), " tail");
}

TEST_F(GraphicElementTest, ReadingBackPutsTheSelectionAndFieldCodeDisplayBack) {
  KivoStatus status;
  insertPlaceholderGraphic(status, KivoGraphicSize(1, 1, 0), valueRange());
  EXPECT_TRUE(rangeHasPicture(valueRange().getStart(), valueRange().getEnd()));
  // The counter-check: the text before the value, with the DISPLAY mark, holds no picture, so the
  // test above does not merely answer true for any range.
  EXPECT_FALSE(rangeHasPicture(0, valueRange().getStart()));
  EXPECT_EQ(isShowingFieldCodes(), 0);

  // Field codes were hidden until now. Showing them first makes a read that leaves them hidden
  // fail the check below.
  setShowFieldCodes(1);
  // Selects "Logo", away from the field, so that a selection left on the picture by the read would
  // be noticed.
  setSelectionRange(0, 4);
  KivoGraphic graphic = fieldObject().getGraphic();
  EXPECT_EQ(getSelectionStart(), 0);
  EXPECT_EQ(getSelectionEnd(), 4);
  EXPECT_NE(isShowingFieldCodes(), 0);
  EXPECT_FLOAT_EQ(graphic.getSize().getWidth(), 1.0f);
  EXPECT_EQ(graphic.getFormat(), 2);
}

TEST_F(GraphicElementTest, ResizingTakesTheNumbersInTheMeasurementUnit) {
  setMeasurementUnit(kInches);
  KivoStatus status;
  insertPlaceholderGraphic(status, KivoGraphicSize(1, 1, 0), valueRange());
  KivoWordGraphicObject object = fieldObject();
  // At 72 points to an inch, 3 by 1.5 inches must come out as 216 by 108 points, in place of the
  // placeholder's 72 by 72.
  object.setPictureSize(status, KivoGraphicSize(3, 1.5f, 0));
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_FLOAT_EQ(wordGet(firstPicture(), &InlineShape::get_Width), 216.0f);
  EXPECT_FLOAT_EQ(wordGet(firstPicture(), &InlineShape::get_Height), 108.0f);
  // The same object reads the new size, so its range still covers the picture after the resize.
  EXPECT_FLOAT_EQ(object.getGraphic().getSize().getWidth(), 3.0f);

  // Where there is no picture, Word refuses and the status says so.
  KivoWordGraphicObject text(KivoString(), KivoString(), KivoWordRange(status, 0, 4));
  text.setPictureSize(status, KivoGraphicSize(1, 1, 0));
  EXPECT_EQ(status.getCode(), 59);
  // The refused call must not fall back on the field's picture, which keeps its 216 points.
  EXPECT_FLOAT_EQ(wordGet(firstPicture(), &InlineShape::get_Width), 216.0f);
}

TEST_F(GraphicElementTest, PlaceholderAndItsSizeSurviveASaveAndReload) {
  TempDir folder;
  const std::string file = (folder.path() / "Letter.docx").string();
  setMeasurementUnit(kCentimetres);
  KivoStatus status;
  insertPlaceholderGraphic(status, KivoGraphicSize(4, 2, 1), valueRange());
  // Resized before saving, so that the sizes read after the reload can only come from the resize
  // and not from the 4 by 2 of the insertion.
  fieldObject().setPictureSize(status, KivoGraphicSize(5, 2.5f, 1));
  ASSERT_TRUE(saveActiveDocumentAs(file, 0).isOk());
  closeActiveDocument(0);
  openDocument(file, 0);

  // The reopened document is a new one to Word. The marks must be back as comments 1 and 2, since
  // valueRange() below finds the field by those numbers.
  ASSERT_EQ(commentCount(), 2);
  ASSERT_TRUE(rangeHasPicture(valueRange().getStart(), valueRange().getEnd()));
  KivoGraphic graphic = fieldObject().getGraphic();
  // The name follows the path the document was saved under.
  EXPECT_EQ(graphic.getFileName().str(), file + ".930816");
  EXPECT_NEAR(graphic.getSize().getWidth(), 5.0f, 1e-3);
  EXPECT_NEAR(graphic.getSize().getHeight(), 2.5f, 1e-3);
  EXPECT_EQ(graphic.getSize().getUnits(), 1);
  EXPECT_EQ(textAfterField().str(), " end");
}

// A picture file written into the field's value: linked to the file and not saved with the
// document, formatted as the graphic records, read back, and kept through a save and reload.
TEST_F(GraphicElementTest, PictureFileIsWrittenIntoTheValueLinkedAndFormattedAsRecorded) {
  TempDir folder;
  std::filesystem::create_directories(folder.path() / "pictures");
  const std::string logo = (folder.path() / "pictures/logo.png").string();
  writePng(logo);
  const std::string file = (folder.path() / "Letter.docx").string();
  // Names the document before it is saved there, which gives the relative picture name below a
  // folder to start from. The link is later expected to hold the full path.
  setCurrentDocumentName(file);
  setMeasurementUnit(kPoints);
  KivoStatus status;
  // Puts a picture in the value first, so that writing the file has to replace a picture and not
  // just text.
  insertPlaceholderGraphic(status, KivoGraphicSize(1, 1, 0), valueRange());

  KivoGraphic graphic("pictures/logo.png", 4, KivoGraphicSize(1, 1, 0));
  KivoGraphicPictureFormat format;
  // Any nonzero border setting is enough for the check below, which only asks that borders are
  // enabled.
  format.border = -1;
  format.width = 60;
  format.height = 30;
  graphic.setPictureFormat(format);
  graphic.setFlag(1);
  {
    KivoWordEdit edit;
    // Written inside an outer edit, where field codes are shown. The write must leave them shown
    // for the rest of that edit.
    fieldObject().writePicture(status, graphic);
    EXPECT_NE(isShowingFieldCodes(), 0) << "the edit's field codes are shown again";
  }
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  ASSERT_EQ(pictureCount(), 1);
  EXPECT_EQ(commentCount(), 2);
  EXPECT_EQ(textAfterField().str(), " end");
  ComPtr<InlineShape> picture = firstPicture();
  ComPtr<LinkFormat> link = wordGet(picture, &InlineShape::get_LinkFormat);
  EXPECT_EQ(wordGet(link, &LinkFormat::get_SourceFullName), host::com::utf16FromUtf8(logo));
  EXPECT_EQ(wordGet(link, &LinkFormat::get_SavePictureWithDocument), VARIANT_FALSE);
  // A square picture in a 60 by 30 box keeps its proportion.
  EXPECT_FLOAT_EQ(wordGet(picture, &InlineShape::get_Width), 30.0f);
  EXPECT_FLOAT_EQ(wordGet(picture, &InlineShape::get_Height), 30.0f);
  EXPECT_NE(wordGet(wordGet(picture, &InlineShape::get_Borders), &Borders::get_Enable), 0);

  ASSERT_TRUE(saveActiveDocumentAs(file, 0).isOk());
  closeActiveDocument(0);
  openDocument(file, 0);
  KivoGraphic read = fieldObject().getGraphic();
  // Reads back as the full path, although the graphic was written with a name relative to the
  // document's folder.
  EXPECT_EQ(read.getFileName().str(), logo);
  // The size read is the one the picture really has, 30 by 30 points, not the 60 by 30 box that
  // was recorded.
  EXPECT_EQ(read.getSize(), KivoGraphicSize(30, 30, 3));
}

// Without a recorded format the picture comes at its natural size; an empty value keeps the END
// marker.
TEST_F(GraphicElementTest, PictureFileIntoAnEmptyValueKeepsBothMarkers) {
  TempDir folder;
  const std::string logo = (folder.path() / "logo.png").string();
  writePng(logo);
  const KivoWordRange empty = addEmptyField();
  KivoStatus status;
  KivoWordGraphicObject object(KivoString(), KivoString(), empty);
  object.writePicture(status, KivoGraphic(logo, 4, KivoGraphicSize(5, 5, 0)));
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(commentCount(), 4);
  EXPECT_EQ(pictureCount(), 1);
  EXPECT_EQ(textBetween(markPosition(4) + 1, storyEnd() - 1).str(), " tail");
  // The 5 by 5 inches given to the graphic are not applied, as they would make 360 points; only a
  // picture format sets the size here.
  EXPECT_FLOAT_EQ(wordGet(firstPicture(), &InlineShape::get_Width), 0.75f);
}

} // namespace

} // namespace kivo_test
