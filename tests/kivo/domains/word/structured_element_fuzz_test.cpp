// The command tree of a document is outside input: random well-formed trees walk into the tree
// that was written, with counts that agree with the walks; random marker comments, paired or not,
// never crash or loop the walks, and random write images make an element or one that stands for
// none. Fixed seeds keep runs repeatable; raise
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

const char *const kKeywords[] = {"OPEN",    "DISPLAY", "ENDDISP", "REPEAT", "ENDREP",  "MASTER",
                                 "ENDMAST", "LIMIT",   "ENDLIM",  "LINK",   "ENDLINK", "AB"};
const char *const kTexts[] = {"R:a=1", "F:b=x=y", "M:a", "S:c=", "C:d", "L:e=e", "", "="};

// A well-formed tree of random shape: OPENs alone, DISPLAYs around a value, the region commands
// around more of the same. Answers the number of elements written.
int writeTree(std::mt19937 &random, std::vector<Piece> &pieces, int depth) {
  static const std::pair<const char *, const char *> kRegions[] = {
      {"REPEAT", "ENDREP"}, {"MASTER", "ENDMAST"}, {"LIMIT", "ENDLIM"}, {"LINK", "ENDLINK"}};
  int elements = 0;
  for (int i = static_cast<int>(random() % 4); i > 0; --i) {
    const int kind = static_cast<int>(random() % 6);
    const std::string text = kTexts[random() % std::size(kTexts)];
    ++elements;
    if (kind == 0) {
      pieces.push_back({"OPEN", text});
    } else if (kind == 1) {
      pieces.push_back({"DISPLAY", text});
      pieces.push_back({nullptr, "value"});
      pieces.push_back({"ENDDISP", text});
    } else {
      const auto &[start, end] = kRegions[kind - 2];
      pieces.push_back({start, text});
      pieces.push_back({nullptr, "in "});
      if (depth < 3) {
        elements += writeTree(random, pieces, depth + 1);
      }
      pieces.push_back({end, text});
    }
    pieces.push_back({nullptr, kivo_fuzz::randomText(random, "ab \r", 3)});
  }
  return elements;
}

class StructuredElementFuzz : public WordDomainTest {
protected:
  // The element spanning the active document, registered as the document worked on.
  static KivoObject wholeDocument() {
    KivoStatus status;
    KivoGenDoc document = currentGenDoc(status);
    const KivoElement whole = document.getHighestLevelElement(status);
    EXPECT_TRUE(status.isOk()) << status.getMessage();
    return KivoObject(KivoStructuredElementObject(status, whole));
  }
};

TEST_F(StructuredElementFuzz, RandomWellFormedTreesWalkConsistently) {
  std::mt19937 random(kivo_fuzz::seed(41));
  for (int round = kivo_fuzz::rounds(40); round > 0; --round) {
    std::vector<Piece> pieces;
    const int elements = writeTree(random, pieces, 0);
    makeMarkedDocument("Tree.docx", pieces);
    const KivoObject root = wholeDocument();
    KivoStatus status;
    const std::vector<KivoObject> all = relatedAll(root, "AllDescendents", status);
    EXPECT_TRUE(status.isOk()) << status.getMessage();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(elements));
    std::size_t topLevel = relatedAll(root, "Children", status).size();
    std::size_t childrenCounted = topLevel;
    for (const KivoObject &element : all) {
      KivoStatus asked;
      const std::size_t children = relatedAll(element, "Children", asked).size();
      childrenCounted += children;
      EXPECT_EQ(attribute(element, "NumberOfChildren", asked).getNumber(), children);
      const float cardinality = attribute(element, "Cardinality", asked).getNumber();
      EXPECT_GE(cardinality, 0);
      EXPECT_LT(cardinality, attribute(element, "NumberOfSiblings", asked).getNumber());
      EXPECT_TRUE(asked.isOk()) << asked.getMessage();
    }
    // Every element is the child of exactly one element.
    EXPECT_EQ(childrenCounted, all.size());
    closeActiveDocument(0);
  }
}

TEST_F(StructuredElementFuzz, RandomMarkersAndWriteImagesNeverBreakTheWalk) {
  std::mt19937 random(kivo_fuzz::seed(40));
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
    const KivoObject root = wholeDocument();
    KivoStatus status;
    const std::vector<KivoObject> all = relatedAll(root, "AllDescendents", status);
    // Markers that do not pair up still give each element once at most.
    ASSERT_LE(all.size(), static_cast<std::size_t>(count));
    for (const KivoObject &element : all) {
      KivoStatus asked;
      (void)relatedAll(element, "Children", asked);
      (void)attribute(element, "NumberOfChildren", asked);
      (void)attribute(element, "Cardinality", asked);
      (void)attribute(element, "NumberOfSiblings", asked);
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
