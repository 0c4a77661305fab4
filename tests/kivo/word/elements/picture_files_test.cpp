// The files behind graphic elements: the shipped placeholder, and the file named by a linked
// picture's text, found again after its template moved.
#include "kivo/word/elements/picture_files.h"
#include "kivo/word/elements/picture_units.h"

#include "host/word/model/image_header.h"
#include "kivo/foundation/platform/path_names.h"

#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using kivo_test::TempDir;

// Checks how the file of a linked picture is found and how its size is expressed. The path helpers
// take the placeholder from the home folder, cut a file name out of the quotes in a picture's
// text, and move a name whose folder is gone under the template's folder. The unit helpers turn
// sizes in points into the unit asked for, with 72 points to the inch. No Word document is opened:
// temporary folders and tables of input and expected result are enough.
TEST(PictureFiles, PlaceholderIsTheHomeFoldersPictureAndKnownByNameInAnyFolderOrCase) {
  EXPECT_TRUE(std::filesystem::is_regular_file(placeholderPicturePath().str()))
      << placeholderPicturePath();
  EXPECT_EQ(fileNameOf(placeholderPicturePath()).str(), "placehld.wmf");
  // A picture Word can size: a placeable metafile of one inch square.
  std::ifstream in(placeholderPicturePath().str(), std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::optional<host::word::ImageHeader> header = host::word::readImageHeader(bytes);
  // Ends the test when no header could be read, since the lines below dereference the optional.
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->contentType, "image/x-wmf");
  EXPECT_DOUBLE_EQ(header->widthPoints, 72.0);
  EXPECT_DOUBLE_EQ(header->heightPoints, 72.0);
  // The path follows the variable on the next call, so it is not kept from the earlier ones. The
  // checks that read the real file have to come before this line.
  kivo_test::ScopedEnv home("KIVO_HOME", "/opt/kivo/home");
  EXPECT_EQ(placeholderPicturePath().str(), "/opt/kivo/home/placehld.wmf");

  struct Case {
    const char *name;
    bool placeholder;
  };
  // Folder and case are ignored, and both .wmf and .bmp count. The last extension decides, so
  // "placehld.wmf.png" is not the placeholder.
  const Case cases[] = {{"/opt/kivo/home/placehld.wmf", true},
                        {"C:\\KIVO\\PLACEHLD.WMF", true},
                        {"placehld.bmp", true},
                        {"placehld.png", false},
                        {"/pictures/placehld.wmf.png", false},
                        {"", false}};
  for (const Case &c : cases) {
    EXPECT_EQ(isPlaceholderPicture(c.name), c.placeholder) << c.name;
  }
}

TEST(PictureFiles, FileNameIsTakenFromBetweenTheQuotesOfThePicturesText) {
  TempDir folder;
  const std::string pictures = (folder.path() / "pictures").string();
  std::filesystem::create_directories(pictures);
  const std::string reference = (folder.path() / "Template.docx").string();
  struct Case {
    std::string text;
    std::string file;
  };
  // The name runs from the opening quote to the next one, or to the end of the text when that is
  // missing. With no quote, or nothing between the quotes, the answer is empty. The second text
  // has Word's field characters around the instruction (0x13 begin, 0x14 separator, 0x15 end),
  // which must not get into the name.
  const Case cases[] = {
      {"INCLUDEPICTURE \"" + pictures + "/logo.png\" \\d", pictures + "/logo.png"},
      {"\x13INCLUDEPICTURE \"" + pictures + "/logo.png\"\x14\x01\x15", pictures + "/logo.png"},
      // Word doubles the backslashes of a name inside a field.
      {"INCLUDEPICTURE \"C:\\\\Pics\\\\logo.png\"", "C:\\Pics\\logo.png"},
      {"INCLUDEPICTURE \"" + pictures + "/open.png", pictures + "/open.png"},
      {"INCLUDEPICTURE logo.png", ""},
      {"INCLUDEPICTURE \"\" \\d", ""},
      {"", ""}};
  for (const Case &c : cases) {
    EXPECT_EQ(pictureFileFromReference(reference, c.text).str(), c.file) << c.text;
  }
}

TEST(PictureFiles, NameInAFolderThatIsGoneIsFoundUnderTheTemplatesFolder) {
  TempDir folder;
  const auto moved = folder.path() / "Templates";
  std::filesystem::create_directories(moved / "pictures");
  const std::string reference = (moved / "Letter.docx").string();

  // The stored path contains Templates, the name of the template's present folder. What follows
  // it, pictures/logo.png, is joined to that folder. Only the pictures folder was created, so the
  // file itself need not exist.
  EXPECT_EQ(pictureFileFromReference(reference,
                                     "INCLUDEPICTURE \"/gone/old/Templates/pictures/logo.png\"")
                .str(),
            (moved / "pictures/logo.png").string());
  // Nothing of the template's folder in the name: it stays as it was.
  EXPECT_EQ(pictureFileFromReference(reference, "INCLUDEPICTURE \"/gone/logo.png\"").str(),
            "/gone/logo.png");
  // No reference file to rebase onto.
  EXPECT_EQ(pictureFileFromReference("", "INCLUDEPICTURE \"/gone/Templates/logo.png\"").str(),
            "/gone/Templates/logo.png");
}

// Word reports a picture's size as a bare number of points; a text that carries the unit word
// is in that unit already.
TEST(PictureUnits, SizesReadBackAreExpressedInTheUnitTheyAreLabelledWith) {
  struct Case {
    const char *width;
    const char *height;
    const char *unit;
    float expectedWidth;
    float expectedHeight;
    int units;
  };
  // A bare number is divided by the points in its unit: 144 / 72 gives 2 inches, 24 / 12 gives 2
  // picas. "2.5 cm" stays 2.5. A text without a number gives 1.1, and an empty unit counts as
  // inches.
  const Case cases[] = {
      {"144.000000", "72.000000", "\"", 2.0f, 1.0f, 0},
      {"56.692914", "28.346457", "cm", 2.0f, 1.0f, 1},
      {"28.346457", "14.173229", "mm", 10.0f, 5.0f, 2},
      {"30.000000", "12.500000", "pt", 30.0f, 12.5f, 3},
      {"24.000000", "12.000000", "pi", 2.0f, 1.0f, 4},
      {"2.5 cm", "1 cm", "cm", 2.5f, 1.0f, 1},
      {"2.5cm  ", "0.5 cm", "cm", 2.5f, 0.5f, 1},
      {"wide", "", "pt", 1.1f, 1.1f, 3},
      {"72.000000", "72.000000", "", 1.0f, 1.0f, 0},
  };
  for (const Case &c : cases) {
    KivoGraphicSize size = pictureSizeFromTexts(c.width, c.height, c.unit);
    EXPECT_NEAR(size.getWidth(), c.expectedWidth, 1e-4) << c.width << " " << c.unit;
    EXPECT_NEAR(size.getHeight(), c.expectedHeight, 1e-4) << c.height << " " << c.unit;
    EXPECT_EQ(size.getUnits(), c.units) << c.unit;
  }
}

// A centimetre is 72 / 2.54 = 28.346457 points and a millimetre a tenth of that. An unknown unit
// falls back to the 72 of an inch and reports no error.
TEST(PictureUnits, PointsPerUnitOfEachMeasurementUnit) {
  EXPECT_FLOAT_EQ(pointsPerMeasurementUnit("cm"), 28.346457f);
  EXPECT_FLOAT_EQ(pointsPerMeasurementUnit("mm"), 2.8346457f);
  EXPECT_FLOAT_EQ(pointsPerMeasurementUnit("pt"), 1.0f);
  EXPECT_FLOAT_EQ(pointsPerMeasurementUnit("pi"), 12.0f);
  EXPECT_FLOAT_EQ(pointsPerMeasurementUnit("\""), 72.0f);
  EXPECT_FLOAT_EQ(pointsPerMeasurementUnit("furlong"), 72.0f);
}

} // namespace
