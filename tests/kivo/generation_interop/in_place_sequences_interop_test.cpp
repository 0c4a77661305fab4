// Documents generated in place again and again while their data changes, read by LibreOffice:
// saved again by it, each shows the text and the tables it shows us.
#include "host/app/in_place_runs.h"
#include "host/app/in_place_sequences.h"
#include "host/word_interop/libreoffice.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

using InPlaceSequencesInterop = InPlaceRunsTest;

// LibreOffice has no hidden table row: a row hidden whole, its end mark too, comes back from it
// as a row that shows nothing (its cells empty, some merged with the cell above). Such rows are
// left out of both sides.
std::string withoutEmptyRows(const std::string &shown) {
  std::string kept;
  std::size_t start = 0;
  while (start < shown.size()) {
    const std::size_t end = std::min(shown.find('\n', start), shown.size());
    const std::string line = shown.substr(start, end - start);
    if (line.empty() || line.find_first_not_of("|^") != std::string::npos)
      kept += line + "\n";
    start = end + 1;
  }
  return kept;
}

// A sample of the differential's templates and sequences, from its own seed: its first rounds,
// each a case of its own so that ctest runs them side by side. One test of them all, a
// LibreOffice start for each, took over a minute.
class InPlaceSequenceSamples : public InPlaceSequencesInterop,
                               public testing::WithParamInterface<int> {};

TEST_P(InPlaceSequenceSamples, LibreOfficeShowsWhatTheDocumentShowsAfterItsLastRun) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "soffice is not installed";
  InPlaceSequences random(112);
  const int round = GetParam();
  for (int earlier = 0; earlier < round; ++earlier) {
    random.nextTemplate();
    random.nextSequence(4 + earlier % 2);
  }
  const std::string spec = random.nextTemplate();
  const std::vector<RunData> sequence = random.nextSequence(4 + round % 2);
  SCOPED_TRACE("template: " + spec);
  const fs::path document = folder_.path() / "plan.docx";
  writeMergedTemplate(document, spec);
  InPlaceRun last;
  for (const RunData &data : sequence) {
    writeData("people.csv", csvText(data.people));
    writeData("lines.csv", data.lines ? std::optional(csvText(*data.lines)) : std::nullopt);
    last = generateInPlace(document, "");
  }
  // A round whose last run gives no document has nothing to convert: choose another.
  ASSERT_EQ(last.status, 0) << last.err;
  const fs::path again = interop::convertWithLibreOffice(document, "docx", folder_.path() / "lo");
  const auto opened = host::word::docx::openDocx(again);
  EXPECT_EQ(withoutEmptyRows(ShownLayout(*opened.document).text()), withoutEmptyRows(last.shown));
}

INSTANTIATE_TEST_SUITE_P(Rounds, InPlaceSequenceSamples, testing::Range(0, 4),
                         [](const testing::TestParamInfo<int> &info) {
                           return "Round" + std::to_string(info.param);
                         });

} // namespace
} // namespace kivo_test
