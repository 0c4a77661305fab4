/*
 * Checks how KivoGraphic is read from a data source's one-line reply, written back as a
 * specification, copied and compared, and how KivoGraphicSize converts between units. A reply
 * holds a file name, a format word, a width, a height and a units code, separated by blanks and
 * read from left to right. Reading stops at the first bad field with code 35 and a message for
 * that field, so the fields before it are already set. Formats and units are plain integer codes
 * that the reading and writing sides must number alike.
 */
#include "kivo/foundation/platform/graphic.h"

#include "kivo/foundation/kivo_status.h"

#include <gtest/gtest.h>

namespace {

struct SpecificationCase {
  const char *reply;
  int code;
  // Compared only when the code is not 0; successful rows put 0 here as a filler.
  KivoMessageId message;
  const char *fileName;
  // The rows pair eps, mif, wmf, bmp and png with 0 to 4. A graphic whose format was not read
  // stays at 6.
  int format;
  float width;
  float height;
  int units;
};

class GraphicReply : public testing::TestWithParam<SpecificationCase> {};

TEST_P(GraphicReply, ReadsADataSourceReply) {
  const SpecificationCase &c = GetParam();
  // The stale code 99 appears in no row, so both success and failure have to replace it.
  KivoStatus status(99, KivoString("stale"));
  const KivoGraphic graphic(status, KivoString(c.reply));
  EXPECT_EQ(status.getCode(), c.code) << c.reply;
  if (c.code != 0) {
    EXPECT_EQ(status, KivoStatus(c.code, c.message)) << c.reply;
  }
  EXPECT_EQ(graphic.getFileName(), KivoString(c.fileName));
  EXPECT_EQ(graphic.getFormat(), c.format);
  EXPECT_EQ(graphic.getFlag(), 0);
  EXPECT_EQ(graphic.getSize(), KivoGraphicSize(c.width, c.height, c.units)) << c.reply;
}

// Escapes are decoded within the file name, so \x20 yields a blank that does not end the field.
// The units number ends at a colon, so "3:extra" gives 3, and 9 is accepted although no unit has
// that code. Format words are matched by case, and "undefined" is refused. The height must be
// followed by a blank: "1 2" fails on the size, while "1 2 " gets as far as the missing units.
INSTANTIATE_TEST_SUITE_P(
    Replies, GraphicReply,
    testing::Values(
        SpecificationCase{"/pics/a\\x20b.png png 2.000 1.500 0", 0, 0, "/pics/a b.png", 4, 2.0f,
                          1.5f, 0},
        SpecificationCase{"p.eps eps 1 2 3:extra", 0, 0, "p.eps", 0, 1.0f, 2.0f, 3},
        SpecificationCase{"p.bmp bmp 1 2 9", 0, 0, "p.bmp", 3, 1.0f, 2.0f, 9},
        SpecificationCase{"p.wmf wmf 1 2 1", 0, 0, "p.wmf", 2, 1.0f, 2.0f, 1},
        SpecificationCase{"p.mif mif 1 2 2", 0, 0, "p.mif", 1, 1.0f, 2.0f, 2},
        // Each failure keeps the fields that no earlier step set at their starting values.
        SpecificationCase{"nofields", 35, kMsgGraphicNoFileName, "", 6, 1.0f, 1.0f, 0},
        SpecificationCase{"p.png png", 35, kMsgGraphicBadFormat, "p.png", 6, 1.0f, 1.0f, 0},
        SpecificationCase{"p.png PNG 1 2 0", 35, kMsgGraphicBadFormat, "p.png", 6, 1.0f, 1.0f, 0},
        SpecificationCase{"p.png undefined 1 2 0", 35, kMsgGraphicBadFormat, "p.png", 6, 1.0f, 1.0f,
                          0},
        SpecificationCase{"p.png png 1", 35, kMsgGraphicNoSize, "p.png", 4, 1.0f, 1.0f, 0},
        SpecificationCase{"p.png png 1 2", 35, kMsgGraphicNoSize, "p.png", 4, 1.0f, 1.0f, 0},
        SpecificationCase{"p.png png 1 2 ", 35, kMsgGraphicNoUnits, "p.png", 4, 1.0f, 1.0f, 0},
        SpecificationCase{"p.png png 1 2 :x", 35, kMsgGraphicNoUnits, "p.png", 4, 1.0f, 1.0f, 0}));

TEST(Graphic, SpecificationRoundTripsThroughAReply) {
  // The name holds a blank, a backslash and a tab, which would break or garble the reply. They are
  // written as \x20, \x5C and \x09.
  KivoGraphic graphic(KivoString("/my pics/a\\b\tc.png"), 4, KivoGraphicSize(2.5f, 1.25f, 1));
  KivoStatus status(5, KivoString("stale"));
  const KivoString specification = graphic.getSpecification(status);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(specification, KivoString(" /my\\x20pics/a\\x5Cb\\x09c.png png 2.500 1.250 1"));

  // The written text starts with a blank, so a reply is the text without it.
  KivoString reply = specification;
  // With the leading blank left in place, the file name field would be read as empty.
  reply.deleteFirst(1);
  const KivoGraphic back(status, reply);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(back, graphic);
}

TEST(Graphic, FormatWordsAndDefaults) {
  KivoStatus status;
  EXPECT_EQ(KivoGraphic(KivoString(""), 2, KivoGraphicSize()).getFileName(),
            KivoString("<UNDEFINED>"));
  // A default graphic has an empty name, so the two separating blanks stand next to each other.
  // Its size is 1 by 1 in units 0.
  EXPECT_EQ(KivoGraphic().getSpecification(status), KivoString("  undefined 1.000 1.000 0"));
  // Format 5 has an empty word, which leaves two blanks between name and width.
  EXPECT_EQ(KivoGraphic(KivoString("f"), 5, KivoGraphicSize()).getSpecification(status),
            KivoString(" f  1.000 1.000 0"));
  EXPECT_NE(KivoGraphic(KivoString("A.png"), 4, KivoGraphicSize()),
            KivoGraphic(KivoString("a.png"), 4, KivoGraphicSize()));
  KivoGraphic flagged(KivoString("a.png"), 4, KivoGraphicSize());
  // The flag takes part in equality, although the written specification does not carry it.
  flagged.setFlag(2);
  EXPECT_NE(flagged, KivoGraphic(KivoString("a.png"), 4, KivoGraphicSize()));
}

TEST(Graphic, CopiesCarryThePictureFormatWhichEqualityIgnores) {
  KivoGraphicPictureFormat look;
  look.border = -1;
  look.width = 144;
  look.cropBottom = 4;
  KivoGraphic placed(KivoString("a.png"), 4, KivoGraphicSize());
  placed.setPictureFormat(look);
  KivoGraphic assigned;
  // Assignment and copy construction are checked separately, since either could lose the picture
  // format on its own.
  assigned = placed;
  EXPECT_EQ(assigned.getPictureFormat(), look);
  EXPECT_EQ(KivoGraphic(placed).getPictureFormat(), look);
  EXPECT_EQ(placed, KivoGraphic(KivoString("a.png"), 4, KivoGraphicSize()));
}

TEST(GraphicSize, ConvertsThroughTheFactorTable) {
  // The factor is rounded: 2.54 * 0.39372 is about 1.00005, so the check expects the product and
  // not exactly 1.
  const KivoGraphicSize inches = KivoGraphicSize(2.54f, 2.54f, 1).convertTo(0);
  EXPECT_FLOAT_EQ(inches.getWidth(), 2.54f * 0.39372f);
  EXPECT_EQ(inches.getUnits(), 0);
  // The default size is one inch each way, so the result is the table's factor itself.
  const KivoGraphicSize centimeters = KivoGraphicSize().convertTo(1);
  EXPECT_FLOAT_EQ(centimeters.getWidth(), 2.53988f);
  EXPECT_FLOAT_EQ(centimeters.getHeight(), 2.53988f);
  // 24 points times 0.0833 gives 1.9992 picas, again not a round 2.
  EXPECT_FLOAT_EQ(KivoGraphicSize(24, 12, 3).convertTo(4).getWidth(), 24 * 0.0833f);
  // Units outside the table leave the size as it is.
  EXPECT_EQ(KivoGraphicSize(3, 4, 7).convertTo(0), KivoGraphicSize(3, 4, 7));
  // Here the target code is the invalid one, where the line above has an invalid source code.
  // Units and numbers both stay.
  EXPECT_EQ(KivoGraphicSize(3, 4, 0).convertTo(-1), KivoGraphicSize(3, 4, 0));
}

TEST(GraphicSize, NamesItsUnits) {
  // The position of a name is its units code, so the order matters.
  const char *const names[] = {"inches", "centimeters", "millimeters", "points", "picas"};
  for (int code = 0; code < 5; ++code)
    EXPECT_EQ(KivoGraphicSize(1, 1, code).getUnitsName(), KivoString(names[code]));
  // 5 and -1 lie just outside the valid range on either side.
  EXPECT_EQ(KivoGraphicSize::unitsName(5), KivoString("unknown"));
  EXPECT_EQ(KivoGraphicSize::unitsName(-1), KivoString("unknown"));
}

} // namespace
