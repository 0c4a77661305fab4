// `kivo generate` on the generation benchmark's own templates and records: one paragraph per
// record (N = 1000), and one table row per record past what a 16-bit row number counts; each in
// the file's order, with each record's three values; the table on either road alike; the tables
// set beside the peer's like with like, plain or bordered on both sides; and the in-place
// benchmark's table kept up to date over its changed records.
#include "bench/generate_report/records.h"
#include "host/app/kivo_program.h"
#include "host/word/docx/docx_document.h"
#include "support/package_parts.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

#include <pugixml.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

using BenchmarkReport = KivoProgramTest;

// The non-empty lines of what `kivo open --text` printed.
std::vector<std::string> textLines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty())
      lines.push_back(line);
  return lines;
}

TEST_F(BenchmarkReport, HoldsEveryRecordsValuesInTheFilesOrder) {
  constexpr long kRecords = 1000;
  const fs::path templatePath = folder_.path() / "records_report.docx";
  fs::copy_file(fs::path(KIVO_SOURCE_DIR) / "bench/generate_report/records_report.docx",
                templatePath);
  {
    std::ofstream records(folder_.path() / "records.csv");
    kivo_bench::writeBenchRecords(records, kRecords);
  }
  const KivoRun generated = run({"generate", templatePath.string()});
  ASSERT_EQ(generated.status, 0) << generated.out << generated.err;
  const std::string report = generated.out.substr(0, generated.out.find('\n'));
  EXPECT_EQ(fs::path(report).filename(), "records_reportRpt.docx");

  const KivoRun opened = run({"open", report, "--text"});
  ASSERT_EQ(opened.status, 0) << opened.err;
  std::vector<std::string> expected = {"Records report", "The records file holds:"};
  for (long i = 1; i <= kRecords; ++i) {
    const kivo_bench::BenchRecord record = kivo_bench::benchRecord(i);
    expected.push_back(record.number + " | " + record.word + " | " + record.amount);
  }
  expected.push_back("End of the report.");
  EXPECT_EQ(textLines(opened.out), expected);
}

// The in-place benchmark's later run over changed records: the table kept up to date in place
// shows what the changed file holds, the records gone hidden where they stood and the new ones
// after the last, so that the benchmark times the regeneration it says it does.
TEST_F(BenchmarkReport, InPlaceRunOverChangedRecordsShowsThem) {
  constexpr long kRecords = 400;
  const fs::path document = folder_.path() / "records_table_plain.docx";
  fs::copy_file(fs::path(KIVO_SOURCE_DIR) / "bench/generate_report/records_table_plain.docx",
                document);
  for (const bool changed : {false, true}) {
    {
      std::ofstream records(folder_.path() / "records.csv");
      if (changed)
        kivo_bench::writeChangedBenchRecords(records, kRecords);
      else
        kivo_bench::writeBenchRecords(records, kRecords);
    }
    const KivoRun generated = run({"run", "GenerateBatch", document.string(), "--save"});
    ASSERT_EQ(generated.status, 0) << generated.out << generated.err;
  }
  const KivoRun opened = run({"open", document.string(), "--text"});
  ASSERT_EQ(opened.status, 0) << opened.err;
  std::vector<std::string> expected = {"Records table",
                                       "The records file holds:", "Number\tWord\tAmount"};
  const std::vector<long> numbers = kivo_bench::changedBenchRecordNumbers(kRecords);
  ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kRecords));
  const std::set<long> kept(numbers.begin(), numbers.end());
  for (long i = 1; i <= numbers.back(); ++i) {
    const kivo_bench::BenchRecord record = kivo_bench::benchRecord(i);
    // A gone record's row stays, its text hidden: its cells print empty.
    expected.push_back(kept.contains(i) ? record.number + "\t" + record.word + "\t" + record.amount
                                        : "\t\t");
  }
  expected.push_back("End of the report.");
  EXPECT_EQ(textLines(opened.out), expected);
}

// The printable letters of a cell: its markers and its end mark left out.
std::string cellLetters(const host::word::Document &document, const host::word::Table &table,
                        std::size_t row, std::size_t cell) {
  std::string letters;
  for (const char16_t c : document.rawText(document.cellRange(table, row, cell)))
    if (c >= u' ' && c < 0x7F)
      letters += static_cast<char>(c);
  return letters;
}

TEST_F(BenchmarkReport, TableRowsOutnumberAShort) {
  constexpr long kRecords = 40000;
  const fs::path templatePath = folder_.path() / "records_table.docx";
  fs::copy_file(fs::path(KIVO_SOURCE_DIR) / "bench/generate_report/records_table.docx",
                templatePath);
  {
    std::ofstream records(folder_.path() / "records.csv");
    kivo_bench::writeBenchRecords(records, kRecords);
  }
  const KivoRun generated = run({"generate", templatePath.string()});
  ASSERT_EQ(generated.status, 0) << generated.out << generated.err;

  const auto opened = host::word::docx::openDocx(folder_.path() / "records_tableRpt.docx");
  const host::word::Document &report = *opened.document;
  const std::vector<host::word::Table *> tables = report.tables();
  ASSERT_EQ(tables.size(), 1u);
  const host::word::Table &table = *tables.front();
  ASSERT_EQ(table.rowCount(), static_cast<std::size_t>(kRecords) + 1);
  const auto row = [&](std::size_t index) {
    return cellLetters(report, table, index, 0) + "|" + cellLetters(report, table, index, 1) + "|" +
           cellLetters(report, table, index, 2);
  };
  EXPECT_EQ(row(0), "Number|Word|Amount");
  for (long i = 1; i <= kRecords; ++i) {
    const kivo_bench::BenchRecord record = kivo_bench::benchRecord(i);
    ASSERT_EQ(row(static_cast<std::size_t>(i)),
              record.number + "|" + record.word + "|" + record.amount)
        << "row " << i;
  }
}

// The table's rows written in one copy each are the rows the pair-by-pair road writes, part for
// part of the package.
TEST_F(BenchmarkReport, TableRowsAreTheSameOnEitherRoad) {
  const fs::path templatePath = folder_.path() / "records_table.docx";
  const fs::path reportPath = folder_.path() / "records_tableRpt.docx";
  fs::copy_file(fs::path(KIVO_SOURCE_DIR) / "bench/generate_report/records_table.docx",
                templatePath);
  {
    std::ofstream records(folder_.path() / "records.csv");
    kivo_bench::writeBenchRecords(records, 40);
  }
  std::string written[2];
  for (int road = 0; road < 2; ++road) {
    std::map<std::string, std::string> settings;
    if (road == 0)
      settings.emplace("KIVO_FILLED_COPY", "refuse");
    const KivoRun generated = run({"generate", templatePath.string()}, settings);
    ASSERT_EQ(generated.status, 0) << generated.out << generated.err;
    written[road] = readFile(reportPath);
    fs::remove(reportPath);
  }
  for (const std::string &line : partDifferences(reportPath.string(), written[0], written[1]))
    ADD_FAILURE() << line;
}

// How many cells of the tables in a package's document part have a border, and how many none.
struct CellBorders {
  int bordered = 0;
  int plain = 0;
};

CellBorders cellBorders(const fs::path &package) {
  CellBorders counted;
  for (const host::word::docx::ZipEntry &entry : host::word::docx::readZipEntries(package)) {
    if (entry.name != "word/document.xml")
      continue;
    pugi::xml_document document;
    EXPECT_TRUE(document.load_buffer(entry.data.data(), entry.data.size())) << package;
    for (const pugi::xpath_node &cell : document.select_nodes("//w:tc")) {
      bool bordered = false;
      for (const pugi::xml_node side :
           cell.node().child("w:tcPr").child("w:tcBorders").children()) {
        const std::string line = side.attribute("w:val").value();
        bordered = bordered || (line != "nil" && line != "none");
      }
      ++(bordered ? counted.bordered : counted.plain);
    }
  }
  return counted;
}

// The benchmark sets each table of Kivo's beside one of the peer's that is drawn alike: a plain
// pair and a bordered pair, whose templates border the same cells. The peer's row loop copies its
// row's cells as they stand; Kivo's report keeps its row's borders on every row it writes.
TEST_F(BenchmarkReport, TablesAreSetBesideThePeersLikeWithLike) {
  struct Pair {
    const char *kivo;
    const char *peer;
    bool bordered;
  };
  const fs::path source = fs::path(KIVO_SOURCE_DIR) / "bench/generate_report";
  {
    std::ofstream records(folder_.path() / "records.csv");
    kivo_bench::writeBenchRecords(records, 3);
  }
  for (const Pair &pair : {Pair{"records_table_plain.docx", "peer_table_plain.docx", false},
                           Pair{"records_table.docx", "peer_table.docx", true}}) {
    SCOPED_TRACE(pair.kivo);
    const CellBorders kivo = cellBorders(source / pair.kivo);
    const CellBorders peer = cellBorders(source / pair.peer);
    EXPECT_EQ(kivo.bordered, peer.bordered);
    EXPECT_EQ(kivo.plain, peer.plain);
    EXPECT_EQ(kivo.bordered, pair.bordered ? 6 : 0);

    const fs::path templatePath = folder_.path() / pair.kivo;
    fs::copy_file(source / pair.kivo, templatePath);
    const KivoRun generated = run({"generate", templatePath.string()});
    ASSERT_EQ(generated.status, 0) << generated.out << generated.err;
    const CellBorders report =
        cellBorders(folder_.path() / (templatePath.stem().string() + "Rpt.docx"));
    // The heading row and a row a record, three cells each.
    EXPECT_EQ(report.bordered, pair.bordered ? 12 : 0);
    EXPECT_EQ(report.plain, pair.bordered ? 0 : 12);
  }
}

} // namespace
} // namespace kivo_test
