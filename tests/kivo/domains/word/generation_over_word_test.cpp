// Generation over the Word domain: a template that OPENs an element of another document, one
// that LibreOffice wrote, and REPEATs over its elements, flat and recursively, gets one LINK
// region per element, and the run ends in its report, not in the document it read.
#include "kivo/domains/word/word_domain_fixture.h"

#include "kivo/domains/word/word_domain.h"
#include "kivo/foundation/text_escaping.h"
#include "kivo/generation/generation_services.h"
#include "kivo/generation/document_generator.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/kivo_element.h"

#include <memory>

namespace kivo_test {
namespace {

class GenerationOverWord : public WordDomainTest {
protected:
  void SetUp() override {
    WordDomainTest::SetUp();
    installProgressFactory(nullptr);
    root_ = outlineRoot(outline_);
    KivoStatus status;
    const std::vector<KivoObject> all = relatedAll(root_, "AllDescendents", status);
    for (const KivoObject &element : all) {
      images_[text(element, "Heading")] = element.writeImage(status).str();
    }
    // The template's OPEN names the first section by its write image.
    QX_TUnboundedSequence<KivoAttributeValue> arguments;
    all.front().getConstructorArguments(arguments, status);
    open_ = "C:Src:Word:StructuredElement:WriteImage=^S" +
            std::string(escapeNonAlphanumeric(arguments[0].getText().c_str()).getText());
    // The data document is opened by the template's OPEN, not left over from the set-up.
    KivoWordDomain::getWordDomain(status).getBody()->cleanDomain();
  }

  void TearDown() override {
    installProgressFactory(nullptr);
    WordDomainTest::TearDown();
  }

  std::unique_ptr<KivoDocumentGenerator> firstPass(const std::string &repeat) {
    makeMarkedDocument("Sections.docx", {{nullptr, "Sections: "},
                                         {"OPEN", open_},
                                         {"MASTER", "M" + repeat.substr(1)},
                                         {"REPEAT", repeat},
                                         {"DISPLAY", kHeading},
                                         {nullptr, "heading"},
                                         {"ENDDISP", kHeading},
                                         {"ENDREP", repeat},
                                         {"ENDMAST", "M" + repeat.substr(1)}});
    KivoStatus status;
    KivoGenDoc document = currentGenDoc(status);
    auto generator = std::make_unique<KivoDocumentGenerator>(document, 0, 0, 0, 0);
    KivoElement whole = document.getHighestLevelElement(status);
    generator->runPhases(whole, 1, 0, 0, 0, 0);
    return generator;
  }

  // The heading of each LINK region's object, in the order of the report.
  Lines links(KivoMarkerList &markers) const {
    Lines lines;
    markers.reset();
    for (KivoMarker *m = &markers.current(); !m->isEmpty(); m = &markers.next()) {
      if (!m->isLink() || m->getEndFlag() != 0) {
        continue;
      }
      std::string line = "?";
      for (const auto &[heading, image] : images_) {
        if (image == m->getText()) {
          line = heading;
        }
      }
      lines.push_back(line);
    }
    return lines;
  }

  static constexpr const char *kHeading = "F:Sec:Word:StructuredElement::Heading:SAAA:";
  static constexpr const char *kSections =
      "R:Sec:Word:StructuredElement:Src:Word:StructuredElement:U=ParentElement.N=Children:";

  std::string outline_;
  KivoObject root_;
  std::map<std::string, std::string> images_;
  std::string open_;
};

TEST_F(GenerationOverWord, ARepeatOverTheSectionsOfAnotherDocument) {
  auto generator = firstPass(kSections);
  ASSERT_TRUE(generator->getStatus().isOk()) << generator->getStatus().getMessage();
  EXPECT_FALSE(generator->getMessageLog().hasEntries());
  EXPECT_EQ(links(generator->getMarkerList()), (Lines{"Overview", "Details=Deep", "C:Note"}));
  // The run ends in its report, never in the data document it read.
  EXPECT_EQ(activeCaption(), "SectionsRpt.docx");
  // The OPEN opened the data document for the domain; cleaning closes it.
  EXPECT_EQ(openedWordDocumentCount(), 1);
  KivoStatus status;
  KivoWordDomain::getWordDomain(status).getBody()->cleanDomain();
  EXPECT_FALSE(isOpen(outline_));
  EXPECT_TRUE(isOpen(folder_.path().string() + "/Sections.docx"));
}

// Each element is an object of its own, so a nested level is never taken for a cycle back to
// the element that encloses it.
TEST_F(GenerationOverWord, ARecursiveRepeatDescendsThroughNestedElements) {
  auto generator = firstPass(std::string(kSections) +
                             "|Sub:Word:StructuredElement:Sec:Word:StructuredElement:N=Children:");
  ASSERT_TRUE(generator->getStatus().isOk()) << generator->getStatus().getMessage();
  EXPECT_FALSE(generator->getMessageLog().hasEntries());
  EXPECT_EQ(links(generator->getMarkerList()),
            (Lines{"Overview", "Details=Deep", "First", "Second", "C:Leaf", "C:Note"}));
  EXPECT_EQ(activeCaption(), "SectionsRpt.docx");
}

} // namespace
} // namespace kivo_test
