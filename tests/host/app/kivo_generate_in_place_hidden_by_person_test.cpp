// A table report kept up to date in place in which a person hides text of their own between runs,
// through the real program on both roads: what the person hid is never taken for what Kivo hid,
// so every later run shows what a first run of the template over the same data shows with the
// person's text hidden again, and the document process leaves the report as it found it.
#include "host/app/in_place_runs.h"
#include "host/app/in_place_sequences.h"
#include "host/app/table_shapes.h"
#include "host/com/bstr.h"

#include <functional>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using host::word::Document;
using host::word::TextRange;

void hideRange(Document &document, TextRange range) {
  host::word::CharFormatChange hidden;
  hidden.hidden = true;
  document.setCharFormat(range, hidden);
}

// What the person hides in the report.
using PersonHides = std::function<void(Document &)>;

// The text of the cells of the column, in every row of the report's table; not the cells' marks.
PersonHides hideColumn(std::size_t column) {
  return [=](Document &document) {
    const host::word::Table &table = *document.tables().front();
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
      const std::size_t cell = std::min(column, table.row(row).cellCount() - 1);
      const TextRange range = document.cellRange(table, row, cell);
      hideRange(document, {range.start, range.end - 1});
    }
  };
}

// The first occurrence of the word in every row of the report's table.
PersonHides hideWordInEveryRow(const std::string &word) {
  return [=](Document &document) {
    const host::word::Table &table = *document.tables().front();
    const std::u16string text = host::com::utf16FromUtf8(word);
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
      const TextRange range = document.rowRange(table, row);
      const std::size_t at = document.rawText(range).find(text);
      if (at != std::u16string::npos) {
        const auto start = range.start + static_cast<host::word::Position>(at);
        hideRange(document, {start, start + static_cast<host::word::Position>(text.size())});
      }
    }
  };
}

// The whole of the rows holding the text, their marks with them, as a person selects a row.
PersonHides hideRowsHolding(const std::string &text) {
  return [=](Document &document) {
    const host::word::Table &table = *document.tables().front();
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
      const TextRange range = document.rowRange(table, row);
      if (document.rawText(range).find(host::com::utf16FromUtf8(text)) != std::u16string::npos)
        hideRange(document, range);
    }
  };
}

void hideInDocument(const fs::path &path, const PersonHides &hides) {
  auto opened = host::word::docx::openDocx(path);
  hides(*opened.document);
  host::word::docx::saveDocx(*opened.document, opened.package, path);
}

struct HiddenCase {
  const char *name;
  std::string spec;
  PersonHides hides;
  friend void PrintTo(const HiddenCase &c, std::ostream *out) { *out << c.name; }
};

// "No. P1 | Ann" per record.
const std::string kNumberedRows = kPeople + people.masterStart() + "\n|" + people.repeatStart() +
                                  "No. " + people.field(1) + "|" + people.field(2) +
                                  people.repeatEnd() + "\n" + people.masterEnd() + "End.";

class InPlaceHiddenByPerson : public InPlaceRunsTest,
                              public testing::WithParamInterface<HiddenCase> {
protected:
  // Kivo's menu, for the document process.
  void SetUp() override {
    InPlaceRunsTest::SetUp();
    installKivoMenu();
  }
  fs::path document() const { return folder_.path() / "plan.docx"; }
};

TEST_P(InPlaceHiddenByPerson, EveryRunShowsAFirstRunWithThePersonsTextHidden) {
  const HiddenCase &hidden = GetParam();
  const FileRecords withoutBob = {{"P1", "Ann"}, {"P3", "Cleo"}};
  const auto write = [&](const fs::path &path) { writeMergedTemplate(path, hidden.spec); };
  for (const std::string road : {"", "refuse"}) {
    SCOPED_TRACE("road \"" + road + "\"");
    write(document());
    writeData("people.csv", csvText(kThreePeople));
    ASSERT_EQ(generateInPlace(document(), road).status, 0);
    hideInDocument(document(), hidden.hides);
    // The document process (Generate with "Update the document in place") only reports: the
    // report it saves shows what it showed.
    const std::string before = readInPlace(document()).shown;
    const KivoRun checked =
        run({"menu", "3", document().string(), "--save", "--script",
             folder_.write("check.txt", "tick 1638\nclick 1\nanswer OK\n").string()});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(readInPlace(document()).shown, before);
    // Bob leaves and comes back: his row is hidden by Kivo and shown again, the person's text in
    // it hidden still.
    for (const FileRecords &records : {kThreePeople, kThreePeople, withoutBob, kThreePeople}) {
      SCOPED_TRACE(csvText(records));
      writeData("people.csv", csvText(records));
      const InPlaceRun kept = generateInPlace(document(), road);
      ASSERT_EQ(kept.status, 0) << kept.err;
      EXPECT_EQ(kept.err.find("***"), std::string::npos) << kept.err;
      InPlaceRun first = firstRunOfFreshCopy(write, document(), road);
      ASSERT_EQ(first.status, 0) << first.err;
      hideInDocument(folder_.path() / "fresh.docx", hidden.hides);
      EXPECT_EQ(kept.shown, readInPlace(folder_.path() / "fresh.docx").shown);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hidden, InPlaceHiddenByPerson,
    testing::Values(HiddenCase{"TheFirstColumn", kPeopleTable, hideColumn(0)},
                    HiddenCase{"TheLastColumn", kPeopleTable, hideColumn(1)},
                    HiddenCase{"AWordAtTheStartOfEveryRow", kNumberedRows,
                               hideWordInEveryRow("No. ")},
                    HiddenCase{"ARowOfTheirOwn", kPeopleTable, hideRowsHolding("Cleo")},
                    HiddenCase{"EveryRow", kPeopleTable, hideRowsHolding("P")}),
    [](const testing::TestParamInfo<HiddenCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace kivo_test
