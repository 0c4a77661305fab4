// Table regions of a document generated in place that LibreOffice saves between the runs: it
// anchors a comment where its range stands, and drops a merge that no cell below continues. Each
// run shows what a first run of a fresh copy of the template shows once LibreOffice has saved
// that copy as many times, so that what LibreOffice changes of its own cancels out.
#include "host/app/in_place_runs.h"
#include "host/app/in_place_sequences.h"
#include "host/app/table_shapes.h"
#include "host/word_interop/libreoffice.h"

#include <cstdlib>
#include <string>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

// The REPEAT row of the people with a heading row above it.
const std::string kHeadedPeopleTable =
    kPeople + "{{MASTER " + people.master + "TABLEINFO:A:1:}}\n|Id|Name\n|" + kPeopleRow +
    "\n{{ENDMAST " + people.master + "TABLEINFO:A:1:}}End.";
// Two rows repeated over the people, the id's cell merged down over both.
const std::string kTwoRowPeopleTable = kPeople + people.masterStart() + "\n|" +
                                       people.repeatStart() + people.field(1) + "|" +
                                       people.field(2) + "\n|" + kMergedUp + "|note" +
                                       people.repeatEnd() + "\n" + people.masterEnd() + "End.";

class InPlaceLibreOfficeTables : public InPlaceRunsTest {
protected:
  void SetUp() override {
    InPlaceRunsTest::SetUp();
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "soffice is not installed";
  }

  // Opened and saved by LibreOffice, `times` times.
  void savedByLibreOffice(const fs::path &document, int times) {
    for (int save = 0; save < times; ++save) {
      const fs::path saved =
          interop::convertWithLibreOffice(document, "docx", folder_.path() / "libreoffice");
      fs::copy_file(saved, document, fs::copy_options::overwrite_existing);
      fs::remove(saved);
    }
  }

  // Runs in place over each people in turn, LibreOffice saving the document before each run but
  // the first; each run ends and shows as a first run of a fresh copy saved as often, and no
  // merge of either starts nowhere.
  void runsAsSavedFirstRuns(const std::string &spec, const std::vector<FileRecords> &sequence) {
    const fs::path document = folder_.path() / "plan.docx";
    const fs::path fresh = folder_.path() / "fresh.docx";
    writeMergedTemplate(document, spec);
    writeData("lines.csv", std::nullopt);
    for (std::size_t run = 0; run < sequence.size(); ++run) {
      SCOPED_TRACE("run " + std::to_string(run + 1));
      writeData("people.csv", csvText(sequence[run]));
      savedByLibreOffice(document, run > 0 ? 1 : 0);
      const InPlaceRun kept = generateInPlace(document, "");
      const InPlaceRun first = firstRunOfFreshCopy(
          [&](const fs::path &path) {
            writeMergedTemplate(path, spec);
            savedByLibreOffice(path, static_cast<int>(run));
          },
          document, "");
      ASSERT_EQ(kept.status, first.status) << kept.err << "\na fresh first run:\n" << first.err;
      EXPECT_EQ(kept.shown, first.shown);
      EXPECT_EQ(mergesStartingNowhere(document), "");
      EXPECT_EQ(mergesStartingNowhere(fresh), "");
    }
  }
};

// A table of a REPEAT over rows, by the name its case takes.
struct PeopleTableCase {
  const char *name;
  const std::string &spec;
};

class InPlaceLibreOfficeTablesBack : public InPlaceLibreOfficeTables,
                                     public testing::WithParamInterface<PeopleTableCase> {};

// The table goes to none, LibreOffice saves the document, and records come again: the region
// kept as text still ends where its END stands, whatever the table's rows.
TEST_P(InPlaceLibreOfficeTablesBack, ATableBackFromNoneAfterLibreOfficeSavedShowsItsRecords) {
  const FileRecords twoPeople = {{"P1", "Ann"}, {"P2", "Bob"}};
  const FileRecords again = {{"P1", "Ann"}, {"P5", "Eve"}};
  runsAsSavedFirstRuns(GetParam().spec, {twoPeople, {}, again});
}

INSTANTIATE_TEST_SUITE_P(Tables, InPlaceLibreOfficeTablesBack,
                         testing::Values(PeopleTableCase{"OneRow", kPeopleTable},
                                         PeopleTableCase{"HeadingRow", kHeadedPeopleTable},
                                         PeopleTableCase{"TwoRowsMerged", kTwoRowPeopleTable}),
                         [](const testing::TestParamInfo<PeopleTableCase> &info) {
                           return std::string(info.param.name);
                         });

// New records' rows of a region of two rows keep its first column merged over both after
// LibreOffice saved the region Kivo keeps under the rows.
TEST_F(InPlaceLibreOfficeTables, NewRecordsOfTwoRowsKeepTheirMergeAfterLibreOfficeSaved) {
  const FileRecords onePerson = {{"P1", "Ann"}};
  const FileRecords twoPeople = {{"P1", "Ann"}, {"P2", "Bob"}};
  runsAsSavedFirstRuns(kTwoRowPeopleTable, {onePerson, twoPeople, kThreePeople});
  EXPECT_EQ(readInPlace(folder_.path() / "plan.docx").seen,
            "People\n\n|P1|Ann|\n|^|note|\n|P2|Bob|\n|^|note|\n|P3|Cleo|\n|^|note|\nEnd.\n");
}

} // namespace
} // namespace kivo_test
