// A picture's look carried to another picture through the graphic value, on a document saved
// and opened again between the reading and the applying.
#include "kivo/word/services/picture_format.h"

#include "host/word/automation/automation_test_support.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/pictures_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/word_facade_fixture.h"
#include "kivo/word/services/view_savers.h"
#include "support/temp_dir.h"

#include <cmath>
#include <vector>

namespace kivo_test {
namespace {

class PictureFormatTest : public WordFacadeTest {
protected:
  // "x", a linked picture at 1 and an embedded one after a blank; the first is 144 by 72
  // points, cropped and framed.
  void SetUp() override {
    WordFacadeTest::SetUp();
    writePng(folder_.path() / "dot.png");
    type("x");
    insertPicture((folder_.path() / "dot.png").string(), 1, 1);
    setSelectionRange(storyEnd() - 1, storyEnd() - 1);
    type(" ");
    insertPicture((folder_.path() / "dot.png").string(), 0, 1);
    KivoPictureFormat look;
    look.width = 144;
    look.height = 72;
    look.cropLeft = 1;
    look.cropRight = 2;
    look.cropTop = 3;
    look.cropBottom = 4;
    selectPicture(0);
    formatSelectedPicture(look);
    enablePictureBorders();
    reopen();
  }

  // The n-th picture (from 0) of the main text selected.
  static void selectPicture(int n) {
    long at = -1;
    for (long k = 0; k < storyEnd(); ++k) {
      setSelectionRange(k, k + 1);
      if (getSelectionPictureCount() > 0 && n-- == 0) {
        at = k;
        break;
      }
    }
    ASSERT_GE(at, 0) << "no such picture";
  }

  void reopen() {
    std::string file = (folder_.path() / "pictures.docx").string();
    ASSERT_TRUE(saveActiveDocumentAs(file, 0).isOk());
    closeActiveDocument(0);
    openDocument(file, 0);
  }

  // The values in whole hundredths of a point: crops travel through the file in its own units.
  static std::vector<long> valuesOf(const KivoGraphicPictureFormat &format) {
    std::vector<long> values{format.border};
    for (float value : {format.width, format.height, format.scaleWidth, format.scaleHeight,
                        format.cropLeft, format.cropRight, format.cropTop, format.cropBottom}) {
      values.push_back(std::lround(value * 100));
    }
    return values;
  }
  static std::vector<long> crops() {
    KivoGraphicPictureFormat format;
    getPictureCrop(format.cropLeft, format.cropRight, format.cropTop, format.cropBottom);
    std::vector<long> all = valuesOf(format);
    return {all.end() - 4, all.end()};
  }

  TempDir folder_;
};

TEST_F(PictureFormatTest, ReadsSizeAndOnRequestBorderAndCrops) {
  struct Case {
    int withCrops, border, withCropsToo;
    std::vector<long> expected;
  };
  for (const Case &row : {Case{0, 0, 0, {0, 14400, 7200, 0, 0, 0, 0, 0, 0}},
                          Case{1, 1, 0, {-1, 14400, 7200, 0, 0, 100, 200, 300, 400}},
                          Case{0, 5, 1, {-1, 14400, 7200, 0, 0, 100, 200, 300, 400}}}) {
    selectPicture(0);
    KivoGraphic graphic;
    readPictureFormat(graphic, row.withCrops, row.border, row.withCropsToo);
    EXPECT_EQ(valuesOf(graphic.getPictureFormat()), row.expected)
        << row.withCrops << row.border << row.withCropsToo;
  }
}

TEST_F(PictureFormatTest, FieldCodesAreHiddenSoTheLinkedPictureIsSeen) {
  setFieldCodesShown(1);
  selectPicture(0);
  KivoGraphic graphic;
  readPictureFormat(graphic, 0, 0, 0);
  EXPECT_EQ(areFieldCodesShown(), 0);
  EXPECT_FLOAT_EQ(graphic.getPictureFormat().width, 144);
}

TEST_F(PictureFormatTest, SizeAndCropsAreAppliedOnlyWithTheFlagAndSurviveASave) {
  selectPicture(0);
  KivoGraphic unflagged;
  readPictureFormat(unflagged, 1, 0, 0);
  selectPicture(1);
  float width = 0, height = 0;
  getPictureSize(width, height);
  applyPictureFormat(unflagged);
  float unchangedWidth = 0, unchangedHeight = 0;
  getPictureSize(unchangedWidth, unchangedHeight);
  EXPECT_EQ((std::vector<float>{unchangedWidth, unchangedHeight}),
            (std::vector<float>{width, height}));
  EXPECT_EQ(getPictureBordersEnabled(), 0);

  selectPicture(0);
  KivoGraphic graphic;
  readPictureFormat(graphic, 1, 1, 0);
  graphic.setFlag(1);
  selectPicture(1);
  applyPictureFormat(graphic);
  reopen();
  selectPicture(1);
  getPictureSize(width, height);
  // The square picture fits the 144 by 72 box at its own proportion.
  EXPECT_FLOAT_EQ(width, height);
  EXPECT_GT(height, 60);
  EXPECT_LE(height, 72);
  EXPECT_EQ(crops(), (std::vector<long>{100, 200, 300, 400}));
  EXPECT_NE(getPictureBordersEnabled(), 0);
}

} // namespace
} // namespace kivo_test
