// Random marker lists through the first pass: whatever a template's markers are, pairing and the
// walk end, and a run that logged a failure says so.
#include "kivo/generation/generator_fixture.h"

#include "fuzz/fuzz_rounds.h"
#include "kivo/word/elements/gen_doc_functions.h"

#include <random>

namespace kivo_test {
namespace {

// Builds marker lists from these texts, drawn with repeats and random end flags, so starts without
// ends, ends without starts and duplicates can all turn up. Each round gives one list to a new
// generator and pairs it, and only when pairing succeeded resolves the primary link and walks it.
// Besides the one assertion, coming to an end is itself the result.
constexpr const char *kTexts[] = {
    "C:Dir:FileSys:Directory:Filename=^S.",
    "M:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:",
    "R:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:",
    "S:All:FileSys:Directory:Dir:FileSys:Directory::",
    "S:Omit_Files:FileSys:File:Files:FileSys:File:..OMIT",
    "F:Files:FileSys:File::SimpleName:SAAA:",
    "FileSys:File:Filename=a",
    "R:broken",
    "X:unknown",
};

TEST_F(GeneratorTest, RandomMarkerListsEndTheFirstPass) {
  makeTemplate("Fuzz.docx", {{nullptr, "text"}});
  // One engine serves all the rounds, so round 12 can only be repeated by running rounds 0 to 11
  // before it with the same seed.
  std::mt19937 random(kivo_fuzz::seed(4111));
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kTexts) - 1);
  std::uniform_int_distribution<int> length(0, 14);
  std::bernoulli_distribution isEnd(0.4);
  KivoStatus status;
  for (int round = 0; round < kivo_fuzz::rounds(1000); ++round) {
    KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
    generator.setMode(round % 2, 0);
    KivoMarkerList &markers = generator.getMarkerList();
    for (int i = length(random); i > 0; --i) {
      auto marker = std::make_unique<KivoMarker>(kTexts[pick(random)]);
      marker->setPosition(i);
      marker->setEndFlag(isEnd(random) ? 1 : 0);
      markers.insertAfterCurrent(std::move(marker));
    }
    generator.pairMarkers();
    if (generator.getStatus().isOk()) {
      generator.resolvePrimaryLink();
      generator.walkMarkers();
    }
    // The check goes one way: a bad status must come with hasFailed(), while a failure under a
    // good status is not ruled out.
    if (!generator.getStatus().isOk()) {
      ASSERT_TRUE(generator.hasFailed()) << "round " << round;
    }
    generator.getMessageLog().clearEntries();
  }
}

} // namespace
} // namespace kivo_test
