/*
 * Checks the state that KivoWordObject itself keeps: a document id and six attribute words. A
 * minimal subclass supplies the overrides with empty answers, so what the tests see comes from the
 * root class. A body starts out null, init fills it, and copying or assigning carries the id and
 * words over to another body.
 */
#include "kivo/word/elements/word_object.h"

#include <gtest/gtest.h>

namespace {

// The smallest body: the root's own behaviour is what is under test.
class PlainBody : public KivoWordObject {
public:
  KivoClassId classId() const override { return nullClassId(); }
  KivoString doWriteImage(KivoStatus &) override { return {}; }
  KivoString doImage(KivoStatus &) override { return {}; }
  KivoString doParaNumber(KivoStatus &) override { return {}; }
  KivoString doHeading(KivoStatus &) override { return {}; }
  void select(KivoStatus &, int) override {}
  void deleteElement(KivoStatus &) override {}
  void reset() override {}
  void dumpImage() override {}
};

TEST(WordObject, InitStoresTheIdAndTheSixWordsInOrder) {
  // Before init the body is null and its words equal a value-initialized set.
  PlainBody body;
  EXPECT_TRUE(body.isNull());
  EXPECT_EQ(body.getAttributeWords(), KivoAttributeWords{});

  KivoStatus status;
  body.init(status, 7, 1, 2, 3, 4, 5, 6);
  EXPECT_TRUE(status.isOk());
  EXPECT_FALSE(body.isNull());
  EXPECT_EQ(body.getDocumentId(), 7);
  EXPECT_EQ(body.getAttributeWords(), (KivoAttributeWords{{1, 2, 3, 4, 5, 6}}));
  // Each getter is checked against its own place, so two swapped words would show.
  EXPECT_EQ((std::array{body.getAttribute1(), body.getAttribute2(), body.getAttribute3(),
                        body.getAttribute4(), body.getAttribute5(), body.getAttribute6()}),
            (std::array{1, 2, 3, 4, 5, 6}));

  // Setting the third and sixth words must leave the other four alone.
  body.setAttribute3(30);
  body.setAttribute6(60);
  EXPECT_EQ(body.getAttributeWords(), (KivoAttributeWords{{1, 2, 30, 4, 5, 60}}));
}

TEST(WordObject, CopiesTakeTheIdAndWordsAndAssigningFromNothingChangesNothing) {
  KivoStatus status;
  PlainBody body;
  // The words differ from each other and from the id 3, so a value copied to the wrong place is
  // noticed.
  body.init(status, 3, 9, 8, 7, 6, 5, 4);

  PlainBody copy(body);
  EXPECT_EQ(copy.getDocumentId(), 3);
  EXPECT_EQ(copy.getAttributeWords(), body.getAttributeWords());

  PlainBody other;
  other.assign(&body);
  EXPECT_EQ(other.getDocumentId(), 3);
  EXPECT_EQ(other.getAttributeWords(), body.getAttributeWords());

  // Assigning from null or from itself is allowed and keeps the values taken from body.
  other.assign(nullptr);
  other.assign(&other);
  EXPECT_EQ(other.getDocumentId(), 3);
  EXPECT_EQ(other.getAttributeWords(), body.getAttributeWords());
}

} // namespace
