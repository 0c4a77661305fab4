// Picture formats and table borders written and read back through the running Word.
#include "kivo/word/automation/pictures_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/automation/word_facade_fixture.h"

#include "host/word/automation/automation_test_support.h"
#include "support/temp_dir.h"

using namespace host::word::automation;

namespace kivo_test {
namespace {

class PictureDocument : public WordFacadeTest {
protected:
  // The "x" takes position 0 and the picture counts as one character at position 1, so selecting 1
  // to 2 holds just the picture. If that fails, the assertion keeps the test body from running on
  // a wrong selection.
  void SetUp() override {
    WordFacadeTest::SetUp();
    type("x");
    writePng(folder_.path() / "dot.png");
    insertPicture((folder_.path() / "dot.png").string(), 0, 1);
    setSelectionBounds(1, 2);
    ASSERT_EQ(getSelectionPictureCount(), 1);
  }

  static void size(float &width, float &height) { getPictureSize(width, height); }

  TempDir folder_;
};

// All six numbers differ, so a mixed-up side or dimension would show. The size read back is the
// one asked for even though crops are set in the same call, and the text forms carry six decimals.
TEST_F(PictureDocument, SizesScalesAndCropsRoundTrip) {
  KivoPictureFormat format;
  format.width = 144;
  format.height = 72;
  format.cropLeft = 1;
  format.cropRight = 2;
  format.cropTop = 3;
  format.cropBottom = 4;
  formatSelectedPicture(format);
  float width = 0, height = 0;
  size(width, height);
  EXPECT_FLOAT_EQ(width, 144);
  EXPECT_FLOAT_EQ(height, 72);
  EXPECT_EQ(getPictureWidthText().str(), "144.000000");
  EXPECT_EQ(getPictureHeightText().str(), "72.000000");
  float left = 0, right = 0, top = 0, bottom = 0;
  getPictureCrop(left, right, top, bottom);
  EXPECT_EQ((std::vector<float>{left, right, top, bottom}), (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(PictureDocument, LockedScalesTakeTheSmallerOneAboveZero) {
  struct Case {
    float scaleWidth, scaleHeight, expected;
  };
  // A scale of 0 counts as not given, so 0 and 150 lead to 150. With both given the smaller wins
  // whichever side it is on: 80 and 120, or 120 and 80, lead to 80 for both directions.
  for (Case row : {Case{0, 150, 150}, Case{80, 120, 80}, Case{120, 80, 80}}) {
    KivoPictureFormat format;
    format.scaleWidth = row.scaleWidth;
    format.scaleHeight = row.scaleHeight;
    format.useScale = 1;
    format.lockAspect = 1;
    formatSelectedPicture(format);
    float scaleWidth = 0, scaleHeight = 0;
    getPictureScale(scaleWidth, scaleHeight);
    EXPECT_FLOAT_EQ(scaleWidth, row.expected);
    EXPECT_FLOAT_EQ(scaleHeight, row.expected);
  }
}

TEST_F(PictureDocument, LockedSizeFitsTheBoxAtThePicturesProportion) {
  // Without the lock, width and height are taken as they stand, which gives the picture a known
  // proportion of two to one.
  KivoPictureFormat plain;
  plain.width = 200;
  plain.height = 100;
  formatSelectedPicture(plain);

  // Fitting 200 by 100 into 100 by 100 allows a factor of 0.5 for the width and 1 for the height.
  // The smaller one applies to both, which gives 100 by 50.
  KivoPictureFormat box;
  box.width = 100;
  box.height = 100;
  box.lockAspect = 1;
  formatSelectedPicture(box);
  float width = 0, height = 0;
  size(width, height);
  EXPECT_FLOAT_EQ(width, 100);
  EXPECT_FLOAT_EQ(height, 50);
}

TEST_F(PictureDocument, PictureCroppedToNothingIsSizedWithoutItsProportion) {
  KivoPictureFormat cropped;
  cropped.width = 20;
  cropped.height = 10;
  formatSelectedPicture(cropped);
  ComPtr<PictureFormat> crop =
      wordGet(wordGet(wordGet(wordGet(wordApplication, &Application::get_Selection),
                              &Selection::get_InlineShapes),
                      &InlineShapes::Item, LONG{1}),
              &InlineShape::get_PictureFormat);
  // Two crops of 10 use up the whole width of 20, so no proportion is left to compute with. The
  // locked box of 50 by 40 must then be taken as it is. The crops are set on Word's own object,
  // past the facade.
  wordCall(crop, &PictureFormat::put_CropLeft, FLOAT{10});
  wordCall(crop, &PictureFormat::put_CropRight, FLOAT{10});

  KivoPictureFormat box;
  box.width = 50;
  box.height = 40;
  box.lockAspect = 1;
  formatSelectedPicture(box);
  float width = 0, height = 0;
  size(width, height);
  EXPECT_FLOAT_EQ(width, 50);
  EXPECT_FLOAT_EQ(height, 40);
}

TEST_F(WordFacadeTest, PictureReadsWithoutAPicture) {
  type("no picture");
  setSelectionBounds(0, 3);
  // The two kinds of read differ when there is no picture: the size is set to zero, while the
  // crops keep the caller's values, here four times 7, which adds up to 28.
  float width = 5, height = 5, left = 7, right = 7, top = 7, bottom = 7;
  getPictureSize(width, height);
  EXPECT_EQ(width + height, 0.0f);
  getPictureCrop(left, right, top, bottom);
  EXPECT_EQ(left + right + top + bottom, 28.0f) << "no picture: the crops are left alone";
  EXPECT_EQ(getPictureWidthText().str(), "0.000000");
  EXPECT_EQ(getPictureBordersEnabled(), 0);
}

TEST_F(WordFacadeTest, TableBordersRoundTrip) {
  type("a;b\rc;d");
  ComPtr<Document> document = wordGet(wordApplication, &Application::get_ActiveDocument);
  Variant from(LONG{0});
  // The typed text has seven characters, so the range ends before the document's closing paragraph
  // mark. Splitting at ";" and at the paragraph gives two rows of two cells.
  Variant to(LONG{7});
  Variant separator(std::u16string_view(u";"));
  Variant none = Variant::missing();
  wordGet(wordGet(document, &Document::Range, from.get(), to.get()), &Range::ConvertToTable,
          separator.get(), none.get(), none.get());
  setSelectionBounds(0, 0);
  // Word's true is -1. The facade passes it on, so a comparison with 1 would fail.
  ASSERT_EQ(isSelectionInTable(), -1);
  EXPECT_EQ(getTableRowCount(), 2);
  EXPECT_EQ(getTableColumnCount(), 2);
  EXPECT_EQ(getSelectionTableCount(), 1);

  writeTableBorders(4, 6, 8, 12, 2, 2, 5);
  // The starting value -7 is none of the values written, so an output that is left alone shows up.
  // The comparison covers the four outer borders and the colour.
  short top = -7, left = -7, bottom = -7, right = -7, horizontal = -7, vertical = -7, color = -7;
  readTableBorders(top, left, bottom, right, horizontal, vertical, color);
  EXPECT_EQ((std::vector<short>{top, left, bottom, right, color}),
            (std::vector<short>{4, 6, 8, 12, 5}));

  long rows = 0, columns = 0, start = -1, end = -1;
  // The index 0 reaches the document's only table, so these two calls do not count from 1 as
  // Word's collections do.
  getTableSize(0, rows, columns);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 2);
  getTableBounds(0, start, end);
  EXPECT_EQ(start, 0);
  // The last letter stood at position 6 of the typed text, and the table must reach beyond it.
  EXPECT_GT(end, 6);
}

TEST_F(WordFacadeTest, OutsideATableNothingIsReadOrCovered) {
  type("plain");
  setSelectionBounds(1, 1);
  EXPECT_EQ(isSelectionInTable(), 0);
  EXPECT_EQ(selectionCoversCell(), 0);
  EXPECT_EQ(getSelectionTableCount(), 0);
  short width = 3;
  // One variable stands for all seven outputs, so a write to any of them would change the 3.
  readTableBorders(width, width, width, width, width, width, width);
  EXPECT_EQ(width, 3);
}

} // namespace
} // namespace kivo_test
