// The command tree of a document is outside input: random marker comments, paired or not, walked
// as structured elements never crash or loop, and the counts agree with the walks; random write
// images make an element or one that stands for none. Fixed seeds keep runs repeatable; raise
// KIVO_FUZZ_ROUNDS to run longer by hand.
#include "kivo/domains/word/word_domain_fixture.h"

#include "fuzz/fuzz_rounds.h"
#include "fuzz/random_text.h"
#include "kivo/domains/word/structured_element_object.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/kivo_element.h"

#include <random>

namespace kivo_test {
namespace {

const char *const kKeywords[] = {"OPEN",    "DISPLAY", "ENDDISP", "REPEAT", "ENDREP", "MASTER",
                                 "ENDMAST", "LIMIT",   "ENDLIM",  "LINK",   "ENDLINK", "AB"};
const char *const kTexts[] = {"R:a=1", "F:b=x=y", "M:a", "S:c=", "C:d", "L:e=e", "", "="};

using StructuredElementFuzz = WordDomainTest;

TEST_F(StructuredElementFuzz, RandomMarkersWalkIntoAConsistentTree) {
  std::mt19937 random(40);
  std::uniform_int_distribution<int> comments(0, 12);
  std::uniform_int_distribution<std::size_t> keyword(0, std::size(kKeywords) - 1);
  std::uniform_int_distribution<std::size_t> text(0, std::size(kTexts) - 1);
  for (int round = kivo_fuzz::rounds(40); round > 0; --round) {
    std::vector<Piece> pieces;
    const int count = comments(random);
    for (int i = 0; i < count; ++i) {
      pieces.push_back({kKeywords[keyword(random)], kTexts[text(random)]});
      pieces.push_back({nullptr, kivo_fuzz::randomText(random, "ab \r", 3)});
    }
    makeMarkedDocument("Random.docx", pieces);
    KivoStatus status;
    KivoGenDoc document = currentGenDoc(status);
    const KivoElement whole = document.getHighestLevelElement(status);
    ASSERT_TRUE(status.isOk()) << status.getMessage();
    const KivoObject root(KivoStructuredElementObject(status, whole));
    const std::vector<KivoObject> all = relatedAll(root, "AllDescendents", status);
    ASSERT_LE(all.size(), static_cast<std::size_t>(count));
    for (const KivoObject &element : all) {
      KivoStatus asked;
      const int children = static_cast<int>(relatedAll(element, "Children", asked).size());
      EXPECT_EQ(attribute(element, "NumberOfChildren", asked).getNumber(), children);
      const float cardinality = attribute(element, "Cardinality", asked).getNumber();
      const float siblings = attribute(element, "NumberOfSiblings", asked).getNumber();
      EXPECT_GE(cardinality, 0);
      EXPECT_LT(cardinality, siblings);
      (void)related(element, "ParentElement", asked);
      (void)related(element, "PreviousSibling", asked);
      (void)attribute(element, "Heading", asked);
    }
    // A write image taken apart and put together at random.
    for (int i = 0; i < 5; ++i) {
      std::string image = kivo_fuzz::randomText(random, "/ab@.-", 8) + "@" +
                          kivo_fuzz::randomText(random, "0123456789-+ ", 4);
      if (i == 0) {
        image = folder_.path().string() + "/Random.docx@" + std::to_string(random() % 40);
      }
      KivoStatus made;
      const KivoObject element = newObject("StructuredElement", {{"WriteImage", image}}, made);
      EXPECT_TRUE(made.isOk()) << image;
      EXPECT_FALSE(element.isUndefined()) << image;
    }
    closeActiveDocument(0);
  }
}

} // namespace
} // namespace kivo_test
