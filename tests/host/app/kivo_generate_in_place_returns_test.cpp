// Records that leave a document generated in place and come back through the real program:
// beside a new record after them, between kept ones, after the data went to none. After every
// run the document shows, and lays out, what a first run of a fresh copy of its template over the
// same data gives.
#include "host/app/in_place_runs.h"
#include "host/app/in_place_sequences.h"
#include "host/app/table_shapes.h"
#include "support/test_paths.h"

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

const FileRecords kAnn = {{"P1", "Ann"}};
const FileRecords kAnnBob = {{"P1", "Ann"}, {"P2", "Bob"}};
const FileRecords kAnnBobEve = {{"P1", "Ann"}, {"P2", "Bob"}, {"P5", "Eve"}};
const FileRecords kFirstAndLast = {{"P1", "Ann"}, {"P3", "Cleo"}};
const FileRecords kBackBeforeNew = {{"P1", "Ann"}, {"P2", "Bob"}, {"P4", "Dan"}, {"P3", "Cleo"}};
const FileRecords kNewBeforeBack = {{"P1", "Ann"}, {"P4", "Dan"}, {"P2", "Bob"}, {"P3", "Cleo"}};

// The same under a heading row.
const std::string kHeadedTable = kPeople + "{{MASTER " + people.master +
                                 "TABLEINFO:A:1:}}\n|Id|Name\n|" + kPeopleRow + "\n{{ENDMAST " +
                                 people.master + "TABLEINFO:A:1:}}End.";
// Under a heading row, a REPEAT over two rows whose first column is merged down, in a paragraph
// REPEAT over the lines.
const Records inLines("Line", "Lines");

const std::string kTwoRowsInLines =
    kPeople + openFile("Lines", "lines.csv") + "\n" + inLines.start() + "Line " + inLines.field(1) +
    "{{MASTER " + people.master + "TABLEINFO:A:1:}}\n|Id|Name\n|" + people.repeatStart() +
    people.field(1) + "|" + people.field(2) + "\n|~|second" + people.repeatEnd() + "\n{{ENDMAST " +
    people.master + "TABLEINFO:A:1:}}\n" + inLines.end() + "End.";
// The people as a paragraph each.
const Records names("Name", "People");
const std::string kParagraphs =
    kPeople + "\n" + names.start() + names.field(1) + " " + names.field(2) + names.end() + "\nEnd.";

void markFirstRowHeading(const fs::path &path) {
  auto opened = host::word::docx::openDocx(path);
  opened.document->tables().front()->row(0).heading = true;
  host::word::docx::saveDocx(*opened.document, opened.package, path);
}

struct ReturnShape {
  const char *name;
  std::string spec;
  std::vector<FileRecords> runs;
  // The template's first row repeats at the top of each page.
  bool headingRow = false;

  void writeTemplate(const fs::path &path) const {
    writeMergedTemplate(path, spec);
    if (headingRow)
      markFirstRowHeading(path);
  }
  friend void PrintTo(const ReturnShape &shape, std::ostream *out) { *out << shape.name; }
};

std::string caseName(const testing::TestParamInfo<ReturnShape> &info) { return info.param.name; }

class InPlaceReturns : public InPlaceRunsTest, public testing::WithParamInterface<ReturnShape> {};

TEST_P(InPlaceReturns, EachRunGivesWhatAFirstRunOverItsDataGives) {
  const ReturnShape &shape = GetParam();
  const auto write = [&](const fs::path &path) { shape.writeTemplate(path); };
  for (const std::string road : {"", "refuse"}) {
    SCOPED_TRACE("road \"" + road + "\"");
    const fs::path folder = folder_.path() / (road.empty() ? "kept" : road);
    fs::create_directories(folder);
    const fs::path document = folder / "plan.docx";
    write(document);
    for (std::size_t run = 0; run < shape.runs.size(); ++run) {
      SCOPED_TRACE("run " + std::to_string(run + 1) + " over\n" + csvText(shape.runs[run]));
      std::ofstream(folder / "people.csv", std::ios::binary) << csvText(shape.runs[run]);
      std::ofstream(folder / "lines.csv", std::ios::binary) << csvText({{"l1", "x"}, {"l2", "y"}});
      const InPlaceRun kept = generateInPlace(document, road);
      fs::copy_file(document, std::to_string(run + 1) + ".docx",
                    fs::copy_options::overwrite_existing);
      const InPlaceRun first = firstRunOfFreshCopy(write, document, road);
      ASSERT_EQ(kept.status, 0) << kept.err;
      ASSERT_EQ(first.status, 0) << first.err;
      ASSERT_EQ(kept.shown, first.shown);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, InPlaceReturns,
    testing::Values(
        ReturnShape{"TableRecordBackWithANewOneAfterIt", kPeopleTable, {kAnnBob, kAnn, kAnnBobEve}},
        ReturnShape{
            "HeadedTableRecordBackWithANewOneAfterIt", kHeadedTable, {kAnnBob, kAnn, kAnnBobEve}},
        ReturnShape{
            "ParagraphRecordBackWithANewOneAfterIt", kParagraphs, {kAnnBob, kAnn, kAnnBobEve}},
        ReturnShape{"TableMiddleRecordBackWithANewOneAfterIt",
                    kPeopleTable,
                    {kThreePeople, kFirstAndLast, kBackBeforeNew}},
        ReturnShape{"ParagraphMiddleRecordBackWithANewOneAfterIt",
                    kParagraphs,
                    {kThreePeople, kFirstAndLast, kBackBeforeNew}},
        ReturnShape{"TableMiddleRecordBackWithANewOneBeforeIt",
                    kPeopleTable,
                    {kThreePeople, kFirstAndLast, kNewBeforeBack}},
        ReturnShape{"TableRecordsBackFromNoneWithNewOnes", kPeopleTable, {kAnnBob, {}, kAnnBobEve}},
        ReturnShape{
            "HeadedTableRecordsBackFromNoneWithNewOnes", kHeadedTable, {kAnnBob, {}, kAnnBobEve}},
        ReturnShape{
            "ParagraphRecordsBackFromNoneWithNewOnes", kParagraphs, {kAnnBob, {}, kAnnBobEve}},
        ReturnShape{"HeadingRowTableRecordsBackFromNoneWithNewOnes",
                    kHeadedTable,
                    {kAnnBob, {}, kAnnBobEve},
                    true},
        ReturnShape{"TwoRowsInLinesRecordsBackFromNoneWithNewOnes",
                    kTwoRowsInLines,
                    {kAnn, {}, kAnnBobEve}},
        ReturnShape{"TwoRowsInLinesNewRecordsAfterNone", kTwoRowsInLines, {{}, kAnnBob}},
        ReturnShape{"TwoRowsInLinesOtherRecordsAfterNone",
                    kTwoRowsInLines,
                    {{}, kAnn, {}, {{"P2", "Bob"}, {"P5", "Eve"}}}},
        ReturnShape{"TableRecordBackAfterANewOneAfterNone",
                    kPeopleTable,
                    {kAnnBob, {{"P2", "Bob"}}, {}, {{"P5", "Eve"}, {"P1", "Ann"}}}},
        ReturnShape{"TableRecordBackAlone", kPeopleTable, {kThreePeople, kFirstAndLast, kThreePeople}}),
    caseName);

// The shipped projects template over a folder whose entry c goes and comes back with d after it.
TEST_F(InPlaceRunsTest, AnEntryOfTheShippedProjectsTemplateComesBackWithANewOneAfterIt) {
  settings_["KIVO_EXAMPLES"] = folder_.path().string();
  const fs::path document = folder_.path() / "projects.docx";
  const auto write = [](const fs::path &path) {
    fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx", path,
                  fs::copy_options::overwrite_existing);
  };
  write(document);
  const fs::path projects = folder_.path() / "projects";
  for (const std::vector<std::string> &entries :
       std::vector<std::vector<std::string>>{{"a", "b", "c"}, {"a", "b"}, {"a", "b", "c", "d"}}) {
    SCOPED_TRACE("over the entries " + ::testing::PrintToString(entries));
    fs::remove_all(projects);
    fs::create_directories(projects);
    for (const std::string &entry : entries)
      std::ofstream(projects / entry) << entry;
    const InPlaceRun kept = generateInPlace(document, "");
    const InPlaceRun first = firstRunOfFreshCopy(write, document, "");
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.shown, first.shown);
  }
}

// A table over no records, at a first run in place and after its records went: what follows the
// MASTER's paragraph shows on a line of its own, as in a report of the same template.
TEST_F(InPlaceRunsTest, ATableOverNoRecordsLaysOutAsAReportOverNoneDoes) {
  const fs::path document = folder_.path() / "plan.docx";
  for (const std::string &spec : {kPeopleTable, kHeadedTable}) {
    for (const std::vector<FileRecords> &runs :
         std::vector<std::vector<FileRecords>>{{{}}, {kAnnBob, {}}}) {
      SCOPED_TRACE(spec + ", over " + std::to_string(runs.size()) + " runs");
      writeMergedTemplate(document, spec);
      for (const FileRecords &records : runs) {
        writeData("people.csv", csvText(records));
        ASSERT_EQ(generateInPlace(document, "").status, 0);
      }
      writeMergedTemplate(document.parent_path() / "template.docx", spec);
      const KivoRun report = run({"generate", (folder_.path() / "template.docx").string()});
      ASSERT_EQ(report.status, 0) << report.err;
      EXPECT_EQ(
          ActedOnLayout(*host::word::docx::openDocx(document).document).text(),
          ActedOnLayout(*host::word::docx::openDocx(folder_.path() / "templateRpt.docx").document)
              .text());
    }
  }
}

} // namespace
} // namespace kivo_test
