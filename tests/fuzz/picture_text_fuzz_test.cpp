// Random picture texts, as a template's DISPLAY fields hold them, and random size texts, through
// the readers of graphic elements: nothing crashes, a name never keeps its quotes, and a size is
// always a finite number in a known unit.
#include "kivo/word/elements/picture_files.h"
#include "kivo/word/elements/picture_units.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using kivo_fuzz::rounds;

using kivo_fuzz::randomText;

TEST(PictureTextFuzz, AnyPictureTextGivesANameWithoutQuotesOrNothing) {
  std::mt19937 random(kivo_fuzz::seed(21));
  const std::string alphabet = std::string("\"\\/ab.:INCLUDEPICTURE \x13\x14\x15\x01");
  for (int round = 0, count = rounds(20000); round < count; ++round) {
    const KivoString text(randomText(random, alphabet, 24));
    const KivoString reference(randomText(random, "/\\ab.", 8));
    const KivoString name = pictureFileFromReference(reference, text);
    EXPECT_LT(name.find('"'), 0) << text;
    if (text.find('"') < 0) {
      EXPECT_TRUE(name.isEmpty()) << text;
    }
  }
}

TEST(PictureTextFuzz, AnySizeTextReadsAsAFiniteSizeInAKnownUnit) {
  std::mt19937 random(kivo_fuzz::seed(22));
  const char *units[] = {"\"", "cm", "mm", "pt", "pi", ""};
  for (int round = 0, count = rounds(20000); round < count; ++round) {
    const KivoString width(randomText(random, "0123456789.- cmptis\"", 12));
    const KivoString height(randomText(random, "0123456789.- cmptis\"", 12));
    const KivoString unit(units[random() % 6]);
    const KivoGraphicSize size = pictureSizeFromTexts(width, height, unit);
    EXPECT_TRUE(std::isfinite(size.getWidth())) << width;
    EXPECT_TRUE(std::isfinite(size.getHeight())) << height;
    EXPECT_GE(size.getUnits(), 0);
    EXPECT_LE(size.getUnits(), 4);
  }
}

} // namespace
