// Table regions generated in place through the real program while the data changes between
// runs: records that come to an empty table or go from it, a record added or removed under a
// REPEAT over two rows (its first column merged down or not), lines of a paragraph REPEAT around
// a table REPEAT that come or go, its file too. After every run the document shows what a first
// run of a fresh copy of its template over the same data shows, and the run ends as that one
// ends; where that one fails, the run in place fails with its words and leaves what the document
// showed, so that the next run over data that reads starts from it.
#include "host/app/in_place_runs.h"
#include "host/app/table_shapes.h"

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

// people.csv with the first `count` of P1 Ann, P2 Bob, P3 Cleo but the one numbered `leftOut`;
// lines.csv with l1 x, l2 y.
std::string peopleFile(int count, int leftOut) {
  const char *const rows[] = {"P1,Ann\n", "P2,Bob\n", "P3,Cleo\n"};
  std::string text = "#FIELD_DELIMITER ,\n";
  for (int i = 0; i < count; ++i)
    if (i + 1 != leftOut)
      text += rows[i];
  return text;
}
std::string linesFile(int count) {
  const char *const rows[] = {"l1,x\n", "l2,y\n"};
  std::string text = "#FIELD_DELIMITER ,\n";
  for (int i = 0; i < count; ++i)
    text += rows[i];
  return text;
}

const Records lines("Line", "Lines");
const std::string kHeaded = people.master + "TABLEINFO:A:1:";
const std::string kRepeatedRow =
    people.repeatStart() + people.field(1) + "|" + people.field(2) + people.repeatEnd();
// "People", a one-row table repeated over its records, "End." after the ENDMAST.
const std::string kOneRow =
    kPeople + people.masterStart() + "\n|" + kRepeatedRow + "\n" + people.masterEnd() + "End.";
// The same under a heading row.
const std::string kHeadedRow = kPeople + "{{MASTER " + kHeaded + "}}\n|Id|Name\n|" + kRepeatedRow +
                               "\n{{ENDMAST " + kHeaded + "}}End.";
// The one-row table inside a paragraph REPEAT over the lines.
const std::string kInLines = kPeople + openFile("Lines", "lines.csv") + "\n" + lines.start() +
                             "Line " + lines.field(1) + people.masterStart() + "\n|" +
                             kRepeatedRow + "\n" + people.masterEnd() + "\n" + lines.end() + "End.";
// A REPEAT over two rows.
const std::string kTwoRows = kPeople + people.masterStart() + "\n|" + people.repeatStart() +
                             people.field(1) + "|first\n|" + people.field(2) + "|second" +
                             people.repeatEnd() + "\n" + people.masterEnd() + "End.";
// The same with its first column merged down, the merge's second cell empty.
const std::string kTwoRowsMerged = kPeople + people.masterStart() + "\n|" + people.repeatStart() +
                                   people.field(1) + "|" + people.field(2) + "\n|~|second" +
                                   people.repeatEnd() + "\n" + people.masterEnd() + "End.";
// The same in a paragraph REPEAT over the lines.
const std::string kTwoRowsMergedInLines =
    kPeople + openFile("Lines", "lines.csv") + "\n" + lines.start() + "Line " + lines.field(1) +
    people.masterStart() + "\n|" + people.repeatStart() + people.field(1) + "|" + people.field(2) +
    "\n|~|second" + people.repeatEnd() + "\n" + people.masterEnd() + "\n" + lines.end() + "End.";

// The data of one run: the people's count, the lines' (-1: no lines.csv), and the number of a
// person left out of the people counted (0: none).
struct Data {
  int people;
  int lines = 2;
  int leftOut = 0;
};

// A case's name, what its template and data are, the template, and the data of each run.
struct DataShape {
  const char *name;
  const char *described;
  std::string spec;
  std::vector<Data> runs;
};

class InPlaceData : public InPlaceRunsTest {
protected:
  fs::path document() const { return folder_.path() / "plan.docx"; }

  void writeDataOf(const Data &data) {
    writeData("people.csv", peopleFile(data.people, data.leftOut));
    writeData("lines.csv", data.lines < 0 ? std::nullopt : std::optional(linesFile(data.lines)));
  }

  // Runs the document in place over each run's data; after each, it must end as a first run of a
  // fresh copy of the template ends and show what that run shows, or, where that run fails, fail
  // with its words and show what it showed before. With `textOnly` the text is compared without
  // the marks a word processor lays it out by.
  void expectFirstRunsAfterEachRun(const DataShape &shape, bool textOnly = false) {
    const auto write = [&](const fs::path &path) { writeMergedTemplate(path, shape.spec); };
    for (std::size_t run = 0; run < shape.runs.size(); ++run) {
      SCOPED_TRACE("run " + std::to_string(run + 1) + " over " +
                   std::to_string(shape.runs[run].people) + " people and " +
                   std::to_string(shape.runs[run].lines) +
                   " lines, person left out: " + std::to_string(shape.runs[run].leftOut));
      writeDataOf(shape.runs[run]);
      const InPlaceRun before = readInPlace(document());
      const InPlaceRun kept = generateInPlace(document(), "");
      const InPlaceRun first = firstRunOfFreshCopy(write, document(), "");
      const auto compared = [&](const InPlaceRun &run) { return textOnly ? run.seen : run.shown; };
      EXPECT_EQ(kept.status, first.status) << kept.err;
      if (first.status == 0) {
        EXPECT_EQ(compared(kept), compared(first));
      } else {
        EXPECT_EQ(kept.err, first.err);
        EXPECT_EQ(compared(kept), compared(before));
      }
    }
  }
};

// Each shape is a case of its own, so that ctest runs them apart and side by side: a shape is a
// few runs of the real program, and the whole table in one process outlasts ctest's timeout on a
// busy machine.
class InPlaceDataShapes : public InPlaceData, public testing::WithParamInterface<DataShape> {};

TEST_P(InPlaceDataShapes, EachRunShowsWhatAFirstRunOverItsDataShows) {
  const DataShape &shape = GetParam();
  SCOPED_TRACE(shape.described);
  writeMergedTemplate(document(), shape.spec);
  expectFirstRunsAfterEachRun(shape);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, InPlaceDataShapes,
    testing::Values(
        DataShape{"EmptyTableFills",
                  "a table whose data was empty at first",
                  kOneRow,
                  {{0}, {1}, {1}, {2}, {2}}},
        DataShape{"EmptyHeadedTableFills",
                  "a table with a heading row whose data was empty at first",
                  kHeadedRow,
                  {{0}, {1}, {1}, {2}, {2}}},
        DataShape{"LinesFileAppears",
                  "a table REPEAT in a paragraph REPEAT whose file appears later",
                  kInLines,
                  {{2, -1}, {2, 1}, {2, 1}, {2, 2}, {2, 2}}},
        DataShape{"LinesFileFills",
                  "a table REPEAT in a paragraph REPEAT whose file fills later",
                  kInLines,
                  {{2, 0}, {2, 1}, {2, 1}, {2, 2}, {2, 2}}},
        DataShape{"TableInLinesFills",
                  "a table REPEAT in a paragraph REPEAT whose table's data fills later",
                  kInLines,
                  {{0}, {1}, {1}, {2}, {2}}},
        DataShape{"LinesRemoved",
                  "a table REPEAT in a paragraph REPEAT whose lines are later removed",
                  kInLines,
                  {{2, 2}, {2, 1}, {2, 1}, {2, 0}, {2, 0}, {2, 2}}},
        DataShape{"LinesFileRemovedAndBack",
                  "a table REPEAT in a paragraph REPEAT whose file is later removed and comes back",
                  kInLines,
                  {{2, 2}, {2, -1}, {2, 1}, {2, 1}}},
        DataShape{"TableInLinesRecordsRemoved",
                  "a table REPEAT in a paragraph REPEAT whose table's records are later removed",
                  kInLines,
                  {{3}, {2}, {2}, {3, 2, 1}, {3, 2, 2}, {0}, {0}, {2}}},
        DataShape{"TwoRowsRecordAdded",
                  "a REPEAT over two rows, a record added",
                  kTwoRows,
                  {{1}, {2}, {3}, {3}}},
        DataShape{"TwoRowsRecordsRemoved",
                  "a REPEAT over two rows, records removed",
                  kTwoRows,
                  {{3}, {2}, {2}, {3, 2, 2}, {3, 2, 1}, {0}, {0}, {2}}},
        DataShape{"MergedRowsRecordsRemoved",
                  "a REPEAT over two rows whose first column is merged down, records removed",
                  kTwoRowsMerged,
                  {{3}, {2}, {2}, {3, 2, 2}, {3, 2, 1}, {0}, {0}, {2}}},
        DataShape{"MergedRowsInLinesRemoved",
                  "a REPEAT over two rows whose first column is merged down, in a paragraph "
                  "REPEAT whose lines and records are later removed",
                  kTwoRowsMergedInLines,
                  {{3, 2}, {3, 1}, {3, 1, 2}, {2, 1, 1}, {2, 0}, {0, 2}, {3, 2}}},
        DataShape{"MergedRowsRecordAdded",
                  "a REPEAT over two rows whose first column is merged down, a record added",
                  kTwoRowsMerged,
                  {{1}, {2}, {3}, {3}}},
        DataShape{"MergedRowsEmptyFills",
                  "a REPEAT over two rows whose first column is merged down and whose data was "
                  "empty at first",
                  kTwoRowsMerged,
                  {{0}, {1}, {2}, {2}}},
        DataShape{"MergedRowsInLinesFileAppears",
                  "a REPEAT over two rows whose first column is merged down, in a paragraph "
                  "REPEAT whose file appears later",
                  kTwoRowsMergedInLines,
                  {{1, -1}, {1, 1}, {2, 1}, {3, 1}}},
        DataShape{
            "LastRecordRemoved", "a table, its last record removed", kOneRow, {{3}, {2}, {2}, {3}}},
        DataShape{"HeadedLastRecordRemoved",
                  "a table with a heading row, its last record removed",
                  kHeadedRow,
                  {{3}, {2}, {2}, {3}}},
        DataShape{"FirstRecordRemoved",
                  "a table, its first record removed",
                  kOneRow,
                  {{3}, {3, 2, 1}, {3, 2, 1}, {3}}},
        DataShape{"HeadedFirstRecordRemoved",
                  "a table with a heading row, its first record removed",
                  kHeadedRow,
                  {{3}, {3, 2, 1}, {3, 2, 1}, {3}}},
        DataShape{"MiddleRecordRemoved",
                  "a table, a record between others removed",
                  kOneRow,
                  {{3}, {3, 2, 2}, {3, 2, 2}, {3}}},
        DataShape{"HeadedMiddleRecordRemoved",
                  "a table with a heading row, a record between others removed",
                  kHeadedRow,
                  {{3}, {3, 2, 2}, {3, 2, 2}, {3}}},
        DataShape{"RecordsGoToNoneAndBack",
                  "a table whose records go to none and come back",
                  kOneRow,
                  {{2}, {0}, {0}, {1}, {1}}},
        DataShape{"HeadedRecordsGoToNoneAndBack",
                  "a table with a heading row whose records go to none and come back",
                  kHeadedRow,
                  {{2}, {0}, {0}, {1}, {1}}}),
    [](const testing::TestParamInfo<DataShape> &info) { return std::string(info.param.name); });

// Documents an earlier version saved in place after the first run that filled an empty table: the
// record in their MASTER names the kind of the region's first run, a whole table kept as text.
// That version marked each row of the table as a heading row; a row's marks are the document's
// own, which Kivo cannot tell from a person's, so only the text is compared.
TEST_F(InPlaceData, ADocumentSavedAfterAnEmptyTableFilledRegeneratesAsAFirstRun) {
  const DataShape saved[] = {
      {"filled_after_empty.docx", "a table", kOneRow, {{1}, {1}, {2}, {0}, {1}}},
      {"filled_after_empty_headed.docx",
       "a table with a heading row",
       kHeadedRow,
       {{1}, {1}, {2}, {0}, {1}}},
      {"filled_after_empty.docx",
       "a table whose next run has no records",
       kOneRow,
       {{0}, {1}, {2}, {2}}},
      {"filled_after_empty_headed.docx",
       "a table with a heading row whose next run has no records",
       kHeadedRow,
       {{0}, {1}, {2}, {2}}},
  };
  for (const DataShape &shape : saved) {
    SCOPED_TRACE(shape.name);
    fs::remove(document());
    copyFixture(std::string("in_place/") + shape.name, document().filename().string());
    expectFirstRunsAfterEachRun(shape, true);
  }
}

} // namespace
} // namespace kivo_test
