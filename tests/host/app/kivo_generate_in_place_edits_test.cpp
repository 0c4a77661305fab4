// A report generated in place that a person edits between runs, through the real program: what
// they typed, merged or added either survives the next run or the run refuses it in words.
#include "host/app/in_place_runs.h"
#include "host/app/in_place_sequences.h"
#include "host/app/table_shapes.h"
#include "host/com/bstr.h"
#include "host/word/model/word_chars.h"

#include <functional>
#include <optional>

#include <pugixml.hpp>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using host::word::Document;
using host::word::Position;

// The document's position of the first `text` after the first `after` (from the start when empty).
Position positionOf(const Document &document, const std::string &text,
                    const std::string &after = "") {
  const std::u16string all = document.rawText({0, document.length()});
  std::size_t from = 0;
  if (!after.empty())
    from = all.find(host::com::utf16FromUtf8(after));
  const std::size_t at =
      from == std::u16string::npos ? from : all.find(host::com::utf16FromUtf8(text), from);
  if (at == std::u16string::npos)
    throw std::runtime_error("no " + text + " after " + after);
  return static_cast<Position>(at);
}

using Edit = std::function<void(Document &)>;

// Types " typed" where a click at the end of the cell holding `inCell` (the first after `after`)
// puts the insertion point: after every mark the cell holds.
Edit typeAtCellEnd(const std::string &inCell, const std::string &after = "") {
  return [=](Document &document) {
    Position at = positionOf(document, inCell, after);
    while (document.charAt(at) != host::word::wch::CellMark)
      ++at;
    document.insertText(at, u" typed");
  };
}

// Types "typed " where a click at the start of the cell holding `inCell` puts the insertion point:
// before every mark the cell holds. What is typed there shows, whatever the text before it.
Edit typeAtCellStart(const std::string &inCell) {
  return [=](Document &document) {
    const auto cell = document.cellAt(positionOf(document, inCell));
    const Position at =
        document.cellRange(*cell->table, cell->row, static_cast<std::size_t>(cell->cell)).start;
    document.insertText(at, u"typed ", host::word::CharFormat{});
  };
}

// Types " typed" at the end of the paragraph holding `inParagraph`, after every mark it holds.
Edit typeAtParagraphEnd(const std::string &inParagraph) {
  return [=](Document &document) {
    document.insertText(document.paragraphBounds(positionOf(document, inParagraph)).end - 1,
                        u" typed");
  };
}

// Types "typed " at the start of the paragraph holding `inParagraph`, before every mark it holds,
// shown whatever the text before it.
Edit typeAtParagraphStart(const std::string &inParagraph) {
  return [=](Document &document) {
    document.insertText(document.paragraphBounds(positionOf(document, inParagraph)).start,
                        u"typed ", host::word::CharFormat{});
  };
}

// Types "by" inside the value `value` shows, before its last letter.
Edit typeInsideValue(const std::string &value) {
  return [=](Document &document) {
    document.insertText(positionOf(document, value) + static_cast<Position>(value.size()) - 1,
                        u"by");
  };
}

// Writes `written` for `text` in every comment that holds it: the same object's image written
// otherwise, as another program or an older run may have written it.
Edit writeCommentsOtherwise(const std::u16string &text, const std::u16string &written) {
  return [=](Document &document) {
    for (std::size_t index = 1; index <= document.commentCount(); ++index) {
      const host::word::Comment &comment = document.commentByIndex(index);
      std::u16string words = document.commentText(comment);
      if (const std::size_t at = words.find(text); at != std::u16string::npos) {
        words.replace(at, text.size(), written);
        document.setCommentText(comment, words);
      }
    }
  };
}

Edit oneAfterTheOther(const Edit &first, const Edit &second) {
  return [=](Document &document) {
    first(document);
    second(document);
  };
}

void editSavedDocument(const fs::path &path, const Edit &edit) {
  auto opened = host::word::docx::openDocx(path);
  edit(*opened.document);
  host::word::docx::saveDocx(*opened.document, opened.package, path);
}

// One run in place over the people, after the person's edit when there is one.
struct Step {
  FileRecords people;
  Edit edit;
};

struct TypedCase {
  const char *name;
  std::string spec;
  std::vector<Step> steps;
  // What the document shows after the last step.
  std::string shown;
  friend void PrintTo(const TypedCase &c, std::ostream *out) { *out << c.name; }
};

std::string typedCaseName(const testing::TestParamInfo<TypedCase> &info) { return info.param.name; }

const FileRecords kAnnAndCleo = {{"P1", "Ann"}, {"P3", "Cleo"}};
const FileRecords kBobAndCleo = {{"P2", "Bob"}, {"P3", "Cleo"}};
const FileRecords kFourPeople = {{"P1", "Ann"}, {"P2", "Bob"}, {"P3", "Cleo"}, {"P4", "Dan"}};

// Each record over two rows, the second's cells "note" and "more".
const std::string kTwoRowTable = kPeople + people.masterStart() + "\n|" + people.repeatStart() +
                                 people.field(1) + "|" + people.field(2) + "\n|note|more" +
                                 people.repeatEnd() + "\n" + people.masterEnd() + "End.";
const Records nameRecords("Name", "People");
const std::string kNameParagraphs = kPeople + "\n" + nameRecords.start() + nameRecords.field(1) +
                                    " " + nameRecords.field(2) + "\n" + nameRecords.end() + "End.";

const std::string kThreeRows = "People\n\n|P1|Ann|\n|P2|Bob|\n|P3|Cleo|\nEnd.\n";

// A heading row above the people's rows.
const std::string kPeopleUnderHeading = kPeople + "{{MASTER " + people.master +
                                        "TABLEINFO:A:1:}}\n|Id|Name\n|" + kPeopleRow +
                                        "\n{{ENDMAST " + people.master + "TABLEINFO:A:1:}}End.";
// Each record over two rows, its id cell merged down over the second.
const std::string kMergedTwoRowPeople = kPeople + people.masterStart() + "\n|" +
                                        people.repeatStart() + people.field(1) + "|" +
                                        people.field(2) + "\n|" + kMergedUp + "|more" +
                                        people.repeatEnd() + "\n" + people.masterEnd() + "End.";

class InPlaceTyped : public InPlaceRunsTest, public testing::WithParamInterface<TypedCase> {};

TEST_P(InPlaceTyped, WhatThePersonTypedStaysWhereTheyTypedIt) {
  const TypedCase &typed = GetParam();
  const fs::path document = folder_.path() / "plan.docx";
  writeMergedTemplate(document, typed.spec);
  InPlaceRun last;
  for (std::size_t step = 0; step < typed.steps.size(); ++step) {
    SCOPED_TRACE("run " + std::to_string(step + 1));
    if (typed.steps[step].edit)
      editSavedDocument(document, typed.steps[step].edit);
    writeData("people.csv", csvText(typed.steps[step].people));
    last = generateInPlace(document, "");
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(last.err.find("***"), std::string::npos) << last.err;
  }
  EXPECT_EQ(last.shown, typed.shown);
  // And the next run over the same data keeps it.
  const InPlaceRun again = generateInPlace(document, "");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.shown, typed.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, InPlaceTyped,
    testing::Values(
        TypedCase{"AtTheEndOfAKeptRowsLastCell",
                  kPeopleTable,
                  {{kThreePeople, {}}, {kThreePeople, typeAtCellEnd("Bob")}},
                  "People\n\n|P1|Ann|\n|P2|Bob typed|\n|P3|Cleo|\nEnd.\n"},
        // The region's text names its record with an escape the program would not write: it is
        // still that record's region, and what the person typed in it stays.
        TypedCase{"InARowWhoseRegionNamesItsRecordOtherwise",
                  kPeopleTable,
                  {{kThreePeople, {}},
                   {kThreePeople,
                    oneAfterTheOther(writeCommentsOtherwise(u"UniqueKey=P2", u"UniqueKey=\\x502"),
                                     typeAtCellEnd("Bob"))}},
                  "People\n\n|P1|Ann|\n|P2|Bob typed|\n|P3|Cleo|\nEnd.\n"},
        TypedCase{"AtTheEndOfTheFirstRowsLastCell",
                  kPeopleTable,
                  {{kThreePeople, {}}, {kThreePeople, typeAtCellEnd("Ann")}},
                  "People\n\n|P1|Ann typed|\n|P2|Bob|\n|P3|Cleo|\nEnd.\n"},
        TypedCase{"AtTheEndOfAKeptRowsFirstCell",
                  kPeopleTable,
                  {{kThreePeople, {}}, {kThreePeople, typeAtCellEnd("P2")}},
                  "People\n\n|P1|Ann|\n|P2 typed|Bob|\n|P3|Cleo|\nEnd.\n"},
        TypedCase{"AtTheEndOfTheLastRowWithANewRecordAfterIt",
                  kPeopleTable,
                  {{kThreePeople, {}}, {kFourPeople, typeAtCellEnd("Cleo")}},
                  "People\n\n|P1|Ann|\n|P2|Bob|\n|P3|Cleo typed|\n|P4|Dan|\nEnd.\n"},
        TypedCase{"InARowThatWasGoneAndCameBack",
                  kPeopleTable,
                  {{kThreePeople, {}}, {kAnnAndCleo, typeAtCellEnd("Bob")}, {kThreePeople, {}}},
                  "People\n\n|P1|Ann|\n|P2|Bob typed|\n|P3|Cleo|\nEnd.\n"},
        TypedCase{"AtTheEndOfATwoRowRegionsLastCell",
                  kTwoRowTable,
                  {{kThreePeople, {}}, {kThreePeople, typeAtCellEnd("more", "Bob")}},
                  "People\n\n|P1|Ann|\n|note|more|\n|P2|Bob|\n|note|more typed|\n|P3|Cleo|\n"
                  "|note|more|\nEnd.\n"},
        TypedCase{"AfterAParagraphRegion",
                  kNameParagraphs,
                  {{kThreePeople, {}}, {kThreePeople, typeAtParagraphEnd("Bob")}},
                  "People\nP1 Ann\nP2 Bob typed\nP3 Cleo\nEnd.\n"},
        TypedCase{"AfterTheTable",
                  kPeopleTable,
                  {{kThreePeople, {}}, {kThreePeople, typeAtParagraphEnd("End.")}},
                  "People\n\n|P1|Ann|\n|P2|Bob|\n|P3|Cleo|\nEnd. typed\n"},
        // The MASTER's line ends right before the table: what is typed there stays on it.
        TypedCase{"AtTheEndOfTheMastersLine",
                  kPeopleTable,
                  {{kThreePeople, {}}, {kThreePeople, typeAtParagraphEnd("People")}},
                  "People typed\n\n|P1|Ann|\n|P2|Bob|\n|P3|Cleo|\nEnd.\n"},
        TypedCase{"AtTheEndOfTheMastersLineWithANewRecord",
                  kPeopleTable,
                  {{kThreePeople, {}}, {kFourPeople, typeAtParagraphEnd("People")}},
                  "People typed\n\n|P1|Ann|\n|P2|Bob|\n|P3|Cleo|\n|P4|Dan|\nEnd.\n"},
        TypedCase{"AtTheEndOfTheMastersLineWithNoRecordLeft",
                  kPeopleTable,
                  {{kThreePeople, {}}, {{}, typeAtParagraphEnd("People")}, {kAnnAndCleo, {}}},
                  "People typed\n\n|P1|Ann|\n|P3|Cleo|\nEnd.\n"},
        TypedCase{"AtTheEndOfTheMastersLineWhenTheLastRecordLeaves",
                  kPeopleTable,
                  {{kThreePeople, {}}, {kThreePeople, typeAtParagraphEnd("People")}, {{}, {}}},
                  "People typed\nEnd.\n"},
        TypedCase{"AtTheEndOfTheMastersLineAboveAHeadingRow",
                  kPeopleUnderHeading,
                  {{kThreePeople, {}}, {kFourPeople, typeAtParagraphEnd("People")}},
                  "People typed\n\n|Id|Name|\n|P1|Ann|\n|P2|Bob|\n|P3|Cleo|\n|P4|Dan|\nEnd.\n"},
        // With no record left the heading row is hidden with the rest; it shows again with the
        // first record's row.
        TypedCase{"AtTheEndOfTheMastersLineAboveAHeadingRowWithNoRecordLeft",
                  kPeopleUnderHeading,
                  {{kThreePeople, {}}, {{}, {}}, {kAnnAndCleo, typeAtParagraphEnd("People")}},
                  "People typed\n\n|Id|Name|\n|P1|Ann|\n|P3|Cleo|\nEnd.\n"},
        TypedCase{"AtTheEndOfTheMastersLineAboveMergedTwoRowRegions",
                  kMergedTwoRowPeople,
                  {{kThreePeople, {}}, {kFourPeople, typeAtParagraphEnd("People")}},
                  "People typed\n\n|P1|Ann|\n|^|more|\n|P2|Bob|\n|^|more|\n|P3|Cleo|\n"
                  "|^|more|\n|P4|Dan|\n|^|more|\nEnd.\n"},
        TypedCase{"AtTheStartOfTheLineAfterTheTable",
                  kPeopleUnderHeading,
                  {{kThreePeople, {}}, {kFourPeople, typeAtParagraphStart("End.")}},
                  "People\n\n|Id|Name|\n|P1|Ann|\n|P2|Bob|\n|P3|Cleo|\n|P4|Dan|\ntyped End.\n"},
        TypedCase{"AtTheStartOfAKeptRowsFirstCell",
                  kPeopleTable,
                  {{kThreePeople, {}}, {kFourPeople, typeAtCellStart("P2")}},
                  "People\n\n|P1|Ann|\n|typed P2|Bob|\n|P3|Cleo|\n|P4|Dan|\nEnd.\n"},
        TypedCase{"AtTheStartOfTheFirstRowsFirstCellWithARecordBeforeIt",
                  kPeopleTable,
                  {{kBobAndCleo, {}}, {kBobAndCleo, typeAtCellStart("P2")}, {kThreePeople, {}}},
                  "People\n\n|P1|Ann|\n|typed P2|Bob|\n|P3|Cleo|\nEnd.\n"},
        // A row of one cell: the LINK's cell is the row's last too.
        TypedCase{"AtTheStartOfARowOfOneCellWithARecordBeforeIt",
                  kPeople + people.masterStart() + "\n|" + people.repeatStart() + people.field(1) +
                      people.repeatEnd() + "\n" + people.masterEnd() + "End.",
                  {{kBobAndCleo, {}}, {kBobAndCleo, typeAtCellStart("P2")}, {kThreePeople, {}}},
                  "People\n\n|P1|\n|typed P2|\n|P3|\nEnd.\n"},
        TypedCase{"AtTheStartOfTheFirstRowsFirstCell",
                  kPeopleUnderHeading,
                  {{kThreePeople, {}}, {kAnnAndCleo, typeAtCellStart("P1")}},
                  "People\n\n|Id|Name|\n|typed P1|Ann|\n|P3|Cleo|\nEnd.\n"},
        TypedCase{"AtTheStartOfAParagraphRegion",
                  kNameParagraphs,
                  {{kThreePeople, {}}, {kFourPeople, typeAtParagraphStart("P2")}},
                  "People\nP1 Ann\ntyped P2 Bob\nP3 Cleo\nP4 Dan\nEnd.\n"},
        TypedCase{"AtTheStartOfTheFirstParagraphRegion",
                  kNameParagraphs,
                  {{kThreePeople, {}}, {kFourPeople, typeAtParagraphStart("P1")}},
                  "People\ntyped P1 Ann\nP2 Bob\nP3 Cleo\nP4 Dan\nEnd.\n"},
        TypedCase{"AtTheEndOfTheLastParagraphRegion",
                  kNameParagraphs,
                  {{kThreePeople, {}}, {kFourPeople, typeAtParagraphEnd("P3")}},
                  "People\nP1 Ann\nP2 Bob\nP3 Cleo typed\nP4 Dan\nEnd.\n"},
        // A DISPLAY's value is the data's, whatever was typed into it.
        TypedCase{"InsideAValue",
                  kPeopleTable,
                  {{kThreePeople, {}}, {kThreePeople, typeInsideValue("Bob")}},
                  kThreeRows}),
    typedCaseName);

class InPlaceEdits : public InPlaceRunsTest {
protected:
  fs::path document() const { return folder_.path() / "plan.docx"; }
  InPlaceRun generateOver(const FileRecords &records) {
    writeData("people.csv", csvText(records));
    return generateInPlace(document(), "");
  }
  // Runs over each people in turn; each run shows what is given beside them.
  void expectRunsShow(const std::vector<std::pair<FileRecords, std::string>> &runs) {
    for (const auto &[records, shown] : runs) {
      SCOPED_TRACE(csvText(records));
      const InPlaceRun run = generateOver(records);
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.shown, shown);
    }
  }
};

// The person merges the two "Ann" cells down; the next record's row is a row of its own.
TEST_F(InPlaceEdits, ANewRecordsRowTakesTheTemplateRowsMergesNotThoseOfTheRowAbove) {
  const FileRecords twoAnns = {{"P1", "Ann"}, {"P2", "Ann"}};
  FileRecords withCleo = twoAnns;
  withCleo.emplace_back("P3", "Cleo");
  for (const std::string road : {"", "refuse"}) {
    SCOPED_TRACE("road \"" + road + "\"");
    writeMergedTemplate(document(), kPeopleTable);
    writeData("people.csv", csvText(twoAnns));
    ASSERT_EQ(generateInPlace(document(), road).status, 0);
    auto opened = host::word::docx::openDocx(document());
    host::word::Table &table = *opened.document->tables().front();
    table.row(0).cell(1).editProperties().keptXml = "<w:vMerge w:val=\"restart\"/>";
    table.row(1).cell(1).editProperties().keptXml = "<w:vMerge/>";
    host::word::docx::saveDocx(*opened.document, opened.package, document());
    writeData("people.csv", csvText(withCleo));
    const InPlaceRun run = generateInPlace(document(), road);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.shown, "People\n\n|P1|Ann|\n|P2|^Ann|\n|P3|Cleo|\nEnd.\n");
  }
}

// Gives every row of the document's tables one more cell at its end, holding "note".
void addColumn(const fs::path &path) {
  auto package = host::word::docx::Package::open(path);
  pugi::xml_document &xml = package.xml("word/document.xml");
  for (const pugi::xpath_node &row : xml.select_nodes("//w:tr")) {
    pugi::xml_node cell = row.node().append_child("w:tc");
    cell.append_child("w:p").append_child("w:r").append_child("w:t").text().set("note");
  }
  package.save(path);
}

// A column added to the kept rows would leave a new record's row with cells its template row
// cannot fill: the run refuses before it changes anything, and says what to do.
TEST_F(InPlaceEdits, AColumnAddedToTheKeptRowsIsRefusedInWords) {
  writeMergedTemplate(document(), kPeopleTable);
  ASSERT_EQ(generateOver(kThreePeople).status, 0);
  addColumn(document());
  const std::string added = readInPlace(document()).shown;
  ASSERT_EQ(added, "People\n\n|P1|Ann|note|\n|P2|Bob|note|\n|P3|Cleo|note|\nEnd.\n");
  for (const FileRecords &records : {kThreePeople, kFourPeople}) {
    SCOPED_TRACE(csvText(records));
    const InPlaceRun run = generateOver(records);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.unchanged);
    EXPECT_NE(run.err.find("The rows of the REPEAT Row's table have 3 cells where its template "
                           "row has 2"),
              std::string::npos)
        << run.err;
  }
}

// A cell the person adds to or takes from one row of the kept rows: each row is measured, not
// only the first or the table as a whole.
struct KeptCellsCase {
  const char *name;
  std::string spec;
  // The rows holding the text, and what the person does to the one counted from 1: a cell added
  // at its end, or its first cell taken.
  const char *rowWith;
  int nth;
  enum { CellAdded, CellTaken } edit;
  // The refusal's words.
  std::string refusal;
  friend void PrintTo(const KeptCellsCase &c, std::ostream *out) { *out << c.name; }
};

class InPlaceKeptCellsTest : public InPlaceEdits,
                             public testing::WithParamInterface<KeptCellsCase> {};

TEST_P(InPlaceKeptCellsTest, EachKeptRowIsMeasuredAgainstItsTemplateRow) {
  const KeptCellsCase &c = GetParam();
  writeMergedTemplate(document(), c.spec);
  ASSERT_EQ(generateOver(kThreePeople).status, 0);
  auto package = host::word::docx::Package::open(document());
  const std::string rows = "(//w:tr[.//w:t='" + std::string(c.rowWith) + "'])";
  pugi::xml_node row = package.xml("word/document.xml")
                           .select_node((rows + "[" + std::to_string(c.nth) + "]").c_str())
                           .node();
  ASSERT_TRUE(row) << c.rowWith;
  if (c.edit == KeptCellsCase::CellAdded)
    row.append_child("w:tc").append_child("w:p").append_child("w:r").append_child("w:t").text().set(
        "note");
  else
    row.remove_child(row.child("w:tc"));
  package.save(document());
  const InPlaceRun run = generateOver(kThreePeople);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.unchanged);
  EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InPlaceKeptCellsTest,
    testing::Values(
        KeptCellsCase{"OneRowInTheMiddleWider", kPeopleTable, "Bob", 1, KeptCellsCase::CellAdded,
                      "The rows of the REPEAT Row's table have 3 cells where its template row "
                      "has 2"},
        KeptCellsCase{"TheSecondRowOfTheSecondRecordNarrower", kTwoRowTable, "more", 2,
                      KeptCellsCase::CellTaken,
                      "The rows of the REPEAT Row's table have 1 cells where its template row "
                      "has 2"}),
    [](const testing::TestParamInfo<KeptCellsCase> &info) { return std::string(info.param.name); });

// A row the person adds under a record's row: the row is the person's text, which stays under
// that row while the record does, whatever comes and goes around it; a run that would take it
// away with a record that is gone refuses, naming the row, and changes nothing.
// Adds a row of two cells, the first holding "extra", before the row `before` of the document's
// first table, or after its last row.
void addRowUnder(const fs::path &path, std::size_t before) {
  auto package = host::word::docx::Package::open(path);
  pugi::xml_document &xml = package.xml("word/document.xml");
  const pugi::xpath_node_set rows = xml.select_nodes("(//w:tbl)[1]/w:tr");
  pugi::xml_node row =
      before < rows.size()
          ? rows[before].node().parent().insert_child_before("w:tr", rows[before].node())
          : rows[rows.size() - 1].node().parent().insert_child_after("w:tr",
                                                                     rows[rows.size() - 1].node());
  row.append_child("w:tc").append_child("w:p").append_child("w:r").append_child("w:t").text().set(
      "extra");
  row.append_child("w:tc").append_child("w:p");
  package.save(path);
}

struct AddedRowCase {
  const char *name;
  std::string spec;
  // The row the person's row goes under (0 is the first record's), with its rows' count.
  std::size_t under;
  std::size_t rowsEach;
  FileRecords people;
  // What the document shows after the run; where the run refuses, the words of the gone
  // record's rows that the refusal names.
  std::string shown;
  bool refused = false;
  // Words of a row the person then deletes, when they do: the record's row their row was under.
  std::string deleted = {};
  friend void PrintTo(const AddedRowCase &c, std::ostream *out) { *out << c.name; }
};

// Text of the person's own added to a report kept in place: after two runs over three people
// the person's edit, then a run over `people`. Where `refusal` is given, the run refuses with
// those words, naming the person's text, and leaves the document and its previous copy as they
// were; otherwise it shows `shown`, and so does the run after it.
class InPlaceAddedTextTest : public InPlaceRunsTest {
protected:
  void expectKeptOrRefused(const std::string &spec,
                           const std::function<void(const fs::path &)> &edit,
                           const FileRecords &people, const std::string &shown,
                           const std::optional<std::string> &refusal) {
    const fs::path document = folder_.path() / "plan.docx";
    const fs::path previous = folder_.path() / "planPrev.docx";
    for (const std::string road : {"", "refuse"}) {
      SCOPED_TRACE("road \"" + road + "\"");
      writeMergedTemplate(document, spec);
      writeData("people.csv", csvText(kThreePeople));
      ASSERT_EQ(generateInPlace(document, road).status, 0);
      ASSERT_EQ(generateInPlace(document, road).status, 0);
      edit(document);
      const std::string before = readFile(document);
      const std::string previousBefore = readFile(previous);
      writeData("people.csv", csvText(people));
      const InPlaceRun run = generateInPlace(document, road);
      if (refusal) {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(readFile(document), before);
        EXPECT_EQ(readFile(previous), previousBefore);
        EXPECT_NE(run.err.find(*refusal + " (plan.docx, paragraph "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(": \"extra\")"), std::string::npos) << run.err;
        continue;
      }
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err.find("***"), std::string::npos) << run.err;
      EXPECT_EQ(run.shown, shown);
      const InPlaceRun again = generateInPlace(document, road);
      ASSERT_EQ(again.status, 0) << again.err;
      EXPECT_EQ(again.shown, shown);
    }
  }
};

class InPlaceAddedRow : public InPlaceAddedTextTest,
                        public testing::WithParamInterface<AddedRowCase> {};

TEST_P(InPlaceAddedRow, StaysUnderItsRecordsRowOrTheRunRefusesNamingIt) {
  const AddedRowCase &added = GetParam();
  expectKeptOrRefused(
      added.spec,
      [&](const fs::path &document) {
        addRowUnder(document, (added.under + 1) * added.rowsEach);
        if (!added.deleted.empty())
          editSavedDocument(document, [&](Document &report) {
            const auto cell = report.cellAt(positionOf(report, added.deleted));
            report.deleteRange(report.rowRange(*cell->table, cell->row));
          });
      },
      added.people, added.shown,
      added.refused ? std::optional<std::string>("The row added under the row \"" + added.shown +
                                                 "\" of the REPEAT Row would go with that row, "
                                                 "whose record is gone. Move it under a row that "
                                                 "stays, or delete it, and generate again.")
                    : std::nullopt);
}

std::string addedRowCaseName(const testing::TestParamInfo<AddedRowCase> &info) {
  return info.param.name;
}

const FileRecords kDanAfterBob = {{"P1", "Ann"}, {"P2", "Bob"}, {"P4", "Dan"}, {"P3", "Cleo"}};

INSTANTIATE_TEST_SUITE_P(
    Edits, InPlaceAddedRow,
    testing::Values(
        AddedRowCase{"BetweenTwoRecordsRows", kPeopleTable, 1, 1, kThreePeople,
                     "People\n\n|P1|Ann|\n|P2|Bob|\n|extra||\n|P3|Cleo|\nEnd.\n"},
        AddedRowCase{"UnderTheLastRecordsRow", kPeopleTable, 2, 1, kFourPeople,
                     "People\n\n|P1|Ann|\n|P2|Bob|\n|P3|Cleo|\n|extra||\n|P4|Dan|\nEnd.\n"},
        AddedRowCase{"BeforeANewRecordsRow", kPeopleTable, 1, 1, kDanAfterBob,
                     "People\n\n|P1|Ann|\n|P2|Bob|\n|extra||\n|P4|Dan|\n|P3|Cleo|\nEnd.\n"},
        AddedRowCase{"WithTheRecordBeforeItGone", kPeopleTable, 1, 1, kAnnAndCleo, "P2 Bob", true},
        AddedRowCase{"UnderATwoRowRegion", kTwoRowTable, 1, 2, kThreePeople,
                     "People\n\n|P1|Ann|\n|note|more|\n|P2|Bob|\n|note|more|\n|extra||\n|P3|Cleo|"
                     "\n|note|more|\nEnd.\n"},
        AddedRowCase{"UnderATwoRowRegionWhoseRecordIsGone", kTwoRowTable, 1, 2, kAnnAndCleo,
                     "P2 Bob note more", true},
        // Once the person deleted the row above theirs, theirs is under the row above that: it
        // stays there, before the row of the record back as new, and goes with that row's record.
        AddedRowCase{"UnderARowThePersonDeletedWithItsRecordBack", kPeopleTable, 1, 1, kThreePeople,
                     "People\n\n|P1|Ann|\n|extra||\n|P2|Bob|\n|P3|Cleo|\nEnd.\n", false, "Bob"},
        AddedRowCase{"UnderARowThePersonDeletedWithItsRecordGone", kPeopleTable, 1, 1, kAnnAndCleo,
                     "People\n\n|P1|Ann|\n|extra||\n|P3|Cleo|\nEnd.\n", false, "Bob"},
        AddedRowCase{"UnderARowThePersonDeletedWithTheRecordAboveGone", kPeopleTable, 1, 1,
                     kBobAndCleo, "P1 Ann", true, "Bob"}),
    addedRowCaseName);

// A paragraph the person adds between a record's paragraphs and the next record's, or the
// REPEAT's own hidden copy after the last: it is the person's text, which stays after that
// record's paragraphs while the record does; a run that would hide it with a record that is gone
// refuses, naming it, and changes nothing.
// Adds the paragraph "extra" right after the ENDLINK of the record `key`, before what follows it.
void addParagraphAfter(const fs::path &path, const std::string &key) {
  editSavedDocument(path, [&](Document &document) {
    for (std::size_t index = 1; index <= document.commentCount(); ++index) {
      const host::word::Comment &end = document.commentByIndex(index);
      if (std::u16string(end.initials) == u"ENDLINK" &&
          host::com::utf8FromUtf16(document.commentText(end)).ends_with("UniqueKey=" + key)) {
        document.insertText(document.commentMark(end) + 1,
                            u"extra" + std::u16string(1, host::word::wch::ParagraphMark),
                            host::word::CharFormat{});
        return;
      }
    }
    throw std::runtime_error("no region of " + key);
  });
}

// The names over one line, each record's region ending in "; ".
const std::string kNamesOnOneLine = kPeople + "\nNames: " + nameRecords.start() +
                                    nameRecords.field(1) + " " + nameRecords.field(2) + "; " +
                                    nameRecords.end() + "\nEnd.";

struct AddedParagraphCase {
  const char *name;
  std::string spec;
  // The record whose region the person's paragraph follows.
  std::string after;
  FileRecords people;
  // What the document shows after the run; where the run refuses, the words of the gone
  // record's region that the refusal names.
  std::string shown;
  bool refused = false;
  friend void PrintTo(const AddedParagraphCase &c, std::ostream *out) { *out << c.name; }
};

class InPlaceAddedParagraph : public InPlaceAddedTextTest,
                              public testing::WithParamInterface<AddedParagraphCase> {};

TEST_P(InPlaceAddedParagraph, StaysAfterItsRecordsRegionOrTheRunRefusesNamingIt) {
  const AddedParagraphCase &added = GetParam();
  expectKeptOrRefused(
      added.spec, [&](const fs::path &document) { addParagraphAfter(document, added.after); },
      added.people, added.shown,
      added.refused
          ? std::optional<std::string>("The paragraph added after the region \"" + added.shown +
                                       "\" of the REPEAT Name would go with that region, whose "
                                       "record is gone. Move it after a region that stays, or "
                                       "delete it, and generate again.")
          : std::nullopt);
}

std::string addedParagraphCaseName(const testing::TestParamInfo<AddedParagraphCase> &info) {
  return info.param.name;
}

const FileRecords kAnnAndBob = {{"P1", "Ann"}, {"P2", "Bob"}};

INSTANTIATE_TEST_SUITE_P(
    Edits, InPlaceAddedParagraph,
    testing::Values(
        AddedParagraphCase{"BetweenTwoRecordsRegions", kNameParagraphs, "P2", kThreePeople,
                           "People\nP1 Ann\nP2 Bob\nextra\nP3 Cleo\nEnd.\n"},
        AddedParagraphCase{"BeforeANewRecordsRegion", kNameParagraphs, "P2", kDanAfterBob,
                           "People\nP1 Ann\nP2 Bob\nextra\nP4 Dan\nP3 Cleo\nEnd.\n"},
        AddedParagraphCase{"AfterTheLastRegionBeforeANewRecordsRegion", kNameParagraphs, "P3",
                           kFourPeople, "People\nP1 Ann\nP2 Bob\nP3 Cleo\nextra\nP4 Dan\nEnd.\n"},
        AddedParagraphCase{"WithTheRecordAfterItGone", kNameParagraphs, "P2", kAnnAndBob,
                           "People\nP1 Ann\nP2 Bob\nextra\nEnd.\n"},
        AddedParagraphCase{"WithTheRecordBeforeItGone", kNameParagraphs, "P2", kAnnAndCleo,
                           "P2 Bob", true},
        AddedParagraphCase{"AfterTheLastRegionWhoseRecordIsGone", kNameParagraphs, "P3", kAnnAndBob,
                           "P3 Cleo", true},
        AddedParagraphCase{
            "AfterTheLastRegionWithEveryRecordGone", kNameParagraphs, "P3", {}, "P3 Cleo", true},
        AddedParagraphCase{"OnOneLineWithTheRecordBeforeItGone", kNamesOnOneLine, "P2", kAnnAndCleo,
                           "P2 Bob;", true}),
    addedParagraphCaseName);

void hideText(Document &document, const std::string &text, const std::string &after = "") {
  host::word::CharFormatChange hidden;
  hidden.hidden = true;
  const Position at = positionOf(document, text, after);
  document.setCharFormat({at, at + static_cast<Position>(text.size())}, hidden);
}

// The template's row starts with a hidden "n1 ", which no run shows, whatever comes and goes.
TEST_F(InPlaceEdits, TextTheTemplateHidesStaysHiddenInEveryRegion) {
  const std::string spec = kPeople + people.masterStart() + "\n|" + people.repeatStart() + "n1 " +
                           people.field(1) + "|" + people.field(2) + people.repeatEnd() + "\n" +
                           people.masterEnd() + "End.";
  writeMergedTemplate(document(), spec);
  editSavedDocument(document(), [](Document &template_) { hideText(template_, "n1 "); });
  expectRunsShow({{kThreePeople, kThreeRows},
                  {kAnnAndCleo, "People\n\n|P1|Ann|\n|P3|Cleo|\nEnd.\n"},
                  {kFourPeople, "People\n\n|P1|Ann|\n|P2|Bob|\n|P3|Cleo|\n|P4|Dan|\nEnd.\n"}});
}

// The person hides a word of Bob's row; Bob is gone for a run and his row hidden with it; back,
// his row shows, the word still hidden.
TEST_F(InPlaceEdits, TextAPersonHidInARowStaysHiddenWhenTheRowComesBack) {
  writeMergedTemplate(document(), kPeopleTable);
  ASSERT_EQ(generateOver(kThreePeople).status, 0);
  editSavedDocument(document(), [](Document &report) { hideText(report, "Bob"); });
  expectRunsShow({{kAnnAndCleo, "People\n\n|P1|Ann|\n|P3|Cleo|\nEnd.\n"},
                  {kThreePeople, "People\n\n|P1|Ann|\n|P2||\n|P3|Cleo|\nEnd.\n"},
                  {kThreePeople, "People\n\n|P1|Ann|\n|P2||\n|P3|Cleo|\nEnd.\n"}});
}

// Fills `table` as one row, "a" and "b".
void writeTableOfAB(pugi::xml_node table) {
  pugi::xml_node grid = table.append_child("w:tblGrid");
  pugi::xml_node row = table.append_child("w:tr");
  for (const char *text : {"a", "b"}) {
    grid.append_child("w:gridCol").append_attribute("w:w").set_value("1000");
    row.append_child("w:tc").append_child("w:p").append_child("w:r").append_child("w:t").text().set(
        text);
  }
}

// Puts a table of "a" and "b" in the `nth` cell (from 1) holding `inCell`: before the cell's
// first paragraph, or after its last (then a paragraph ends the cell, as a word processor leaves
// it).
void addTableInCell(const fs::path &path, const std::string &inCell, int nth, bool atStart) {
  auto package = host::word::docx::Package::open(path);
  const std::string cells = "(//w:tc[.//w:t='" + inCell + "'])[" + std::to_string(nth) + "]";
  pugi::xml_node cell = package.xml("word/document.xml").select_node(cells.c_str()).node();
  if (!cell)
    throw std::runtime_error("no cell holding " + inCell);
  writeTableOfAB(atStart ? cell.insert_child_before("w:tbl", cell.child("w:p"))
                         : cell.insert_child_after("w:tbl", cell.last_child()));
  if (!atStart)
    cell.append_child("w:p");
  package.save(path);
}

// Puts a table of "a" and "b" after the first paragraph holding `inParagraph`.
void addTableAfterParagraph(const fs::path &path, const std::string &inParagraph) {
  auto package = host::word::docx::Package::open(path);
  pugi::xml_node paragraph =
      package.xml("word/document.xml")
          .select_node(("(//w:p[contains(string(.), '" + inParagraph + "')])[1]").c_str())
          .node();
  if (!paragraph)
    throw std::runtime_error("no paragraph holding " + inParagraph);
  writeTableOfAB(paragraph.parent().insert_child_after("w:tbl", paragraph));
  package.save(path);
}

struct TableInRowCase {
  const char *name;
  std::string spec;
  // Where the person puts the table: in the `nth` cell holding `inCell`, before or after its text.
  const char *inCell;
  int nth;
  bool atStart;
  // The place the refusal names: the first row of the record whose row holds the table.
  std::string place;
  friend void PrintTo(const TableInRowCase &c, std::ostream *out) { *out << c.name; }
};

class InPlaceTableInRow : public InPlaceEdits,
                          public testing::WithParamInterface<TableInRowCase> {};

// A table the person puts in a cell of a record's row: the next run would write the row again
// from its template row, which holds none, so it refuses before anything is written, whatever
// the records now (the record's row kept, or gone with its record), and names that record's row.
TEST_P(InPlaceTableInRow, IsRefusedInWordsBeforeAnythingIsWritten) {
  const TableInRowCase &c = GetParam();
  const fs::path previous = folder_.path() / "planPrev.docx";
  const std::string refused =
      "A cell of the row a run wrote for a record holds a table, which the next run would lose as "
      "it writes that row again from the template's. Move the table out of the repeated rows, or "
      "remove it, and generate again. (plan.docx, " +
      c.place + ")";
  for (const FileRecords &records : {kThreePeople, kFourPeople, kAnnAndCleo}) {
    SCOPED_TRACE(csvText(records));
    writeMergedTemplate(document(), c.spec);
    ASSERT_EQ(generateOver(kThreePeople).status, 0);
    ASSERT_EQ(generateOver(kThreePeople).status, 0);
    addTableInCell(document(), c.inCell, c.nth, c.atStart);
    const std::string previousBefore = readFile(previous);
    const InPlaceRun run = generateOver(records);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.unchanged) << run.shown;
    EXPECT_NE(run.err.find(refused), std::string::npos) << run.err;
    EXPECT_TRUE(readFile(previous) == previousBefore) << "the previous copy changed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InPlaceTableInRow,
    testing::Values(TableInRowCase{"AfterTheTextOfTheLastCell", kPeopleTable, "Bob", 1, false,
                                   "paragraph 5: \"P2\""},
                    TableInRowCase{"BeforeTheTextOfTheLastCell", kPeopleTable, "Bob", 1, true,
                                   "paragraph 5: \"P2\""},
                    TableInRowCase{"InTheFirstCellOfTheFirstRecord", kPeopleTable, "P1", 1, false,
                                   "paragraph 2: \"P1\""},
                    TableInRowCase{"InTheSecondOfARecordsTwoRows", kTwoRowTable, "more", 2, false,
                                   "paragraph 8: \"P2\""}),
    [](const testing::TestParamInfo<TableInRowCase> &info) {
      return std::string(info.param.name);
    });

// A table the person puts after a record's paragraph in a REPEAT over paragraphs stays where they
// put it: only a record's table row is written again from its template's.
TEST_F(InPlaceEdits, ATablePutAfterARecordsParagraphIsNotTakenForOneInARow) {
  writeMergedTemplate(document(), kNameParagraphs);
  ASSERT_EQ(generateOver(kThreePeople).status, 0);
  addTableAfterParagraph(document(), "Bob");
  const InPlaceRun run = generateOver(kThreePeople);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.shown, "People\nP1 Ann\nP2 Bob\n\n|a|b|\nP3 Cleo\nEnd.\n");
}

// A table in a row the person added under a record's row is theirs, as the row is: the row stays
// with it and is not refused as a record's row holding a table.
TEST_F(InPlaceEdits, ATableInARowOfThePersonsOwnStaysWithIt) {
  writeMergedTemplate(document(), kPeopleTable);
  ASSERT_EQ(generateOver(kThreePeople).status, 0);
  addRowUnder(document(), 2);
  addTableInCell(document(), "extra", 1, false);
  const InPlaceRun run = generateOver(kThreePeople);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.shown, "People\n\n|P1|Ann|\n|P2|Bob|\n|extra / {|a|b|}||\n|P3|Cleo|\nEnd.\n");
}

} // namespace
} // namespace kivo_test
