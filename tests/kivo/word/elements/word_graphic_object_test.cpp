// The graphic object as a value: built from a picture's text, copied, compared and reset, and
// the calls that have no meaning for it answered and reported.
#include "kivo/word/elements/word_graphic_object.h"

#include <gtest/gtest.h>

namespace {

// The status is dropped, so use this only with ranges that are expected to be valid.
KivoWordRange rangeOf(int start, int end) {
  KivoStatus status;
  return KivoWordRange(status, start, end);
}

TEST(WordGraphicObject, PictureTextGivesAWmfGraphicOfTheDefaultSizeOrNone) {
  // The file name is the quoted part of the text, and its doubled backslashes become single ones.
  // What follows the closing quote is not part of the name.
  KivoWordGraphicObject named("", "INCLUDEPICTURE \"C:\\\\Pics\\\\logo.wmf\" \\d", rangeOf(3, 9));
  EXPECT_EQ(named.getOwnGraphic().getFileName().str(), "C:\\Pics\\logo.wmf");
  EXPECT_EQ(named.getOwnGraphic().getFormat(), 2);
  EXPECT_EQ(named.getOwnGraphic().getSize(), KivoGraphicSize(1, 1, 0));
  EXPECT_EQ(named.getRange(), rangeOf(3, 9));

  // No quotes, empty quotes and no text at all give no file name, and the graphic then equals a
  // default one, with the undefined format.
  for (const char *text : {"<new field>", "INCLUDEPICTURE \"\"", ""}) {
    KivoWordGraphicObject empty("", text, rangeOf(3, 9));
    EXPECT_EQ(empty.getOwnGraphic(), KivoGraphic()) << text;
    EXPECT_EQ(empty.getOwnGraphic().getFormat(), KivoGraphic::kUndefinedFormat) << text;
  }
}

TEST(WordGraphicObject, CopiesKeepRangeAndGraphicAndCompareByGraphic) {
  KivoStatus status;
  // The quoted path alone is enough; the INCLUDEPICTURE word is not needed to get a file name.
  KivoWordGraphicObject original("", "\"/pictures/a.wmf\"", rangeOf(3, 9));
  original.init(status, 7, 1, 2, 3, 4, 5, 6);
  KivoWordGraphicObject copy(original);
  EXPECT_EQ(copy, original);
  EXPECT_EQ(copy.getRange(), original.getRange());
  EXPECT_EQ(copy.getDocumentId(), 7);
  EXPECT_EQ(copy.getAttribute6(), 6);

  // Graphic objects compare by graphic, object elements by range.
  KivoWordGraphicObject elsewhere("", "\"/pictures/a.wmf\"", rangeOf(20, 30));
  // This object has another range and was never given the id and words that init stored in the
  // original, yet it is equal: only the graphic counts.
  EXPECT_EQ(elsewhere, original);
  // The casts select the base class comparison, which sees 20 to 30 against 3 to 9.
  EXPECT_NE(static_cast<const KivoWordObjectElement &>(elsewhere),
            static_cast<const KivoWordObjectElement &>(original));

  KivoWordGraphicObject assigned;
  assigned = original;
  EXPECT_EQ(assigned.getOwnGraphic().getFileName().str(), "/pictures/a.wmf");
  // Resetting the assigned object must not reach the original, whose file name is checked again
  // below.
  assigned.reset();
  EXPECT_TRUE(assigned.getOwnGraphic().getFileName().isEmpty());
  EXPECT_NE(assigned, original);
  EXPECT_EQ(original.getOwnGraphic().getFileName().str(), "/pictures/a.wmf");
}

TEST(WordGraphicObject, CallsWithoutMeaningAnswerFixedValuesAndReportMisuse) {
  KivoWordGraphicObject object;
  KivoStatus status;
  // Each of these calls answers with its own qualified name and leaves the status good, so a
  // caller cannot detect them by status.
  EXPECT_EQ(object.doWriteImage(status).str(), "KivoWordGraphicObject::doWriteImage");
  EXPECT_EQ(object.doImage(status).str(), "KivoWordGraphicObject::doImage");
  EXPECT_EQ(object.doParaNumber(status).str(), "KivoWordGraphicObject::doParaNumber");
  EXPECT_EQ(object.doHeading(status).str(), "KivoWordGraphicObject::doHeading");
  EXPECT_EQ(object.classId(), KivoWordGraphicObject::classTypeId());
  EXPECT_NE(KivoWordGraphicObject::classTypeId(), KivoWordObjectElement::classTypeId());
  EXPECT_TRUE(status.isOk());

  testing::internal::CaptureStderr();
  // The fixed answers, done and no next, would end a loop over the object at once.
  EXPECT_EQ(object.isDone(), 1);
  EXPECT_EQ(object.next(), 0);
  // Through a base reference the base's own next() runs and prints another message, so the call
  // depends on the static type.
  EXPECT_EQ(static_cast<KivoWordObjectElement &>(object).next(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "# call made, in error, to KivoWordGraphicObject::isDone()\n"
            "# call made, in error, to KivoWordGraphicObject::next()\n"
            "# call made, in error, to base class next()\n");
}

TEST(WordGraphicObject, FormatRecordsNeverCompareEqualButTheirPictureFormatsDo) {
  KivoWordGraphicObject one;
  KivoWordGraphicObject other;
  EXPECT_EQ(one.getFormatRecord().pictureFormat, other.getFormatRecord().pictureFormat);
  EXPECT_EQ(one.getFormatRecord().pictureFormat.size, KivoGraphicSize(1, 1, 0));

  // Equality is false even for two default objects, and each comparison prints a line. The != on
  // head prints the op== message as well, hence two lines.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(one.getFormatRecord() == other.getFormatRecord());
  EXPECT_TRUE(one.getFormatRecord().head != other.getFormatRecord().head);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "# call to unimplemented method, KWOE::op==\n"
                                                    "# call to unimplemented method, KWOE::op==\n");
}

} // namespace
