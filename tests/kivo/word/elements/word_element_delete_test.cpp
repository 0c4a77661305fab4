// Deleting an element's region: a paragraph left empty goes with it, one that keeps text stays.
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/elements/element_fixture.h"

namespace kivo_test {
namespace {

// "Keep.¶" [LIMIT 6] "gone" [ENDLIM 11] "¶After " [LIMIT 19] "x" [ENDLIM 21] "¶End"
class DeleteRegion : public ElementTest {
protected:
  void SetUp() override {
    ElementTest::SetUp();
    buildTemplate({{nullptr, "Keep.\r"},
                   {"LIMIT", "S:a"},
                   {nullptr, "gone"},
                   {"ENDLIM", "S:a"},
                   {nullptr, "\rAfter "},
                   {"LIMIT", "S:b"},
                   {nullptr, "x"},
                   {"ENDLIM", "S:b"},
                   {nullptr, "\rEnd"}});
  }

  static std::string text() { return wordGetRangeText(0, static_cast<int>(storyEnd())).str(); }
};

TEST_F(DeleteRegion, ARegionThatWasItsWholeParagraph) {
  ASSERT_EQ(text(), "Keep.\rgone\rAfter x\rEnd\r");
  KivoStatus status;
  ElementPtr limit = elementFromStartAt(status, 6);
  limit->deleteElement(status);
  EXPECT_EQ(text(), "Keep.\rAfter x\rEnd\r");
  EXPECT_TRUE(limit->isNull());
}

TEST_F(DeleteRegion, ARegionAtTheEndOfAParagraphWithText) {
  KivoStatus status;
  ElementPtr limit = elementFromStartAt(status, 19);
  limit->deleteElement(status);
  EXPECT_EQ(text(), "Keep.\rgone\rAfter \rEnd\r") << "the paragraphs are not joined";
}

} // namespace
} // namespace kivo_test
