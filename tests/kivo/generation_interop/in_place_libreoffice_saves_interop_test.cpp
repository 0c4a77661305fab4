// Documents generated in place that LibreOffice opens and saves between the runs: it drops the
// hidden format of table rows and of some marks, so the next run must know what it hid from its
// own record. After every run the document shows what a first run of a fresh copy of its
// template over the same data shows.
#include "fuzz/fuzz_rounds.h"
#include "host/app/in_place_runs.h"
#include "host/app/in_place_sequences.h"
#include "host/app/table_shapes.h"
#include "host/word_interop/libreoffice.h"

#include <cstdlib>
#include <string>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

class InPlaceLibreOfficeSaves : public InPlaceRunsTest {
protected:
  void SetUp() override {
    InPlaceRunsTest::SetUp();
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "soffice is not installed";
  }

  // The document opened and saved by LibreOffice, as a person who edits it there does.
  void saveWithLibreOffice(const fs::path &document) {
    const fs::path saved =
        interop::convertWithLibreOffice(document, "docx", folder_.path() / "libreoffice");
    fs::copy_file(saved, document, fs::copy_options::overwrite_existing);
    fs::remove(saved);
  }

  // Runs in place over each data in turn, LibreOffice saving the document between the runs; after
  // each run the document must show and end as a first run of a fresh copy does.
  void runsAsFirstRuns(const std::string &spec, const std::vector<RunData> &sequence) {
    const auto write = [&](const fs::path &path) { writeMergedTemplate(path, spec); };
    const fs::path document = folder_.path() / "plan.docx";
    write(document);
    for (std::size_t run = 0; run < sequence.size(); ++run) {
      SCOPED_TRACE("run " + std::to_string(run + 1));
      writeData("people.csv", csvText(sequence[run].people));
      writeData("lines.csv", sequence[run].lines ? std::optional(csvText(*sequence[run].lines))
                                                 : std::nullopt);
      if (run > 0)
        saveWithLibreOffice(document);
      const InPlaceRun kept = generateInPlace(document, "");
      const InPlaceRun first = firstRunOfFreshCopy(write, document, "");
      ASSERT_EQ(kept.status, first.status) << kept.err << "\na fresh first run:\n" << first.err;
      if (first.status == 0) {
        ASSERT_EQ(kept.shown, first.shown);
      }
    }
  }
};

// A person's row gone for a run is hidden; LibreOffice saves the document and drops the row's
// hidden format and that of its mark; the person is back and the row shows with its values.
TEST_F(InPlaceLibreOfficeSaves, ARowHiddenBeforeLibreOfficeSavedShowsWhenItsRecordIsBack) {
  const FileRecords twoPeople = {{"P2", "Bob"}, {"P3", "Cleo"}};
  runsAsFirstRuns(kPeopleTable, {{kThreePeople, std::nullopt},
                                 {twoPeople, std::nullopt},
                                 {kThreePeople, std::nullopt},
                                 {twoPeople, std::nullopt}});
  EXPECT_EQ(readInPlace(folder_.path() / "plan.docx").shown,
            "People\n\n|P2|Bob|\n|P3|Cleo|\nEnd.\n");
}

// A sample of the differential's templates and sequences, LibreOffice saving the document before
// every run: each round a case of its own, so that ctest runs them side by side.
class InPlaceLibreOfficeSamples : public InPlaceLibreOfficeSaves,
                                  public testing::WithParamInterface<std::uint32_t> {};

TEST_P(InPlaceLibreOfficeSamples, EveryRunShowsWhatAFirstRunOverItsDataShows) {
  InPlaceSequences random(kivo_fuzz::seed(GetParam()), true);
  const std::string spec = random.nextTemplate();
  const std::vector<RunData> sequence = random.nextSequence(4);
  SCOPED_TRACE("template: " + spec);
  runsAsFirstRuns(spec, sequence);
}

INSTANTIATE_TEST_SUITE_P(Seeds, InPlaceLibreOfficeSamples, testing::Values(130U, 132U, 133U, 134U),
                         [](const testing::TestParamInfo<std::uint32_t> &info) {
                           return "Seed" + std::to_string(info.param);
                         });

} // namespace
} // namespace kivo_test
