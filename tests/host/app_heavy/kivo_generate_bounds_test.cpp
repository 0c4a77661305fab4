// The bounds of `kivo generate` where a wrong value would pass silently, each tried just below and
// just above through the real program, asserting the report's text: a record's quoted field that
// takes the lines up to its closing quote, as long as the record stays within the longest record
// read, and table rows past what a 16-bit row number counts. Heavy: each run reads or writes
// about a mebibyte or tens of thousands of rows.
#include "bench/generate_report/records.h"
#include "host/app/kivo_program.h"
#include "host/app/template_text.h"
#include "host/word/docx/docx_document.h"
#include "kivo/domain/filesys/delimited_file.h"
#include "support/test_paths.h"

#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

using GenerationBounds = KivoProgramTest;

TEST_F(GenerationBounds, AQuotedFieldTakesItsLinesWhileTheRecordFitsTheLongestRecordRead) {
  const std::string repeat = "R:Row:FileSys:FileRecord:People:FileSys:File:N=Records:";
  const std::string master = "M" + repeat.substr(1);
  const std::string third = "F:Row:FileSys:FileRecord::Field03:SAAA:";
  writeTemplate(folder_.path() / "plan.docx",
                "{{OPEN C:People:FileSys:File:Filename=people.csv}}People\n{{MASTER " + master +
                    "}}{{REPEAT " + repeat + "}}{{DISPLAY " + third + "}}X{{ENDDISP " + third +
                    "}}\n{{ENDREP " + repeat + "}}{{ENDMAST " + master + "}}End\n");
  const std::string file = (folder_.path() / "people.csv").string();
  const std::string opening = "a,\"q";
  const std::string closing = "\",tail";
  const std::string outOfRange = "<FIELD INDEX OUT OF RANGE>";
  struct Case {
    std::size_t record; // the first record's bytes, its line end inside the quotes counted
    std::string text;
    bool warned;
  };
  const Case cases[] = {
      {kMaxRecordBytes, "People\ntail\nend\nEnd\n", false},
      // One byte more: the quote is taken as never closed, and the record ends at its line.
      {kMaxRecordBytes + 1, "People\n" + outOfRange + "\n" + outOfRange + "\nend\nEnd\n", true},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.record);
    {
      std::ofstream people(file, std::ios::binary);
      people << "#FIELD_DELIMITER ,\n"
             << opening << "\n"
             << std::string(test.record - opening.size() - 1 - closing.size(), 'z') << closing
             << "\nb,second,end\n";
    }
    fs::remove(folder_.path() / "planRpt.docx");
    const KivoRun generated = run({"generate", (folder_.path() / "plan.docx").string()});
    ASSERT_EQ(generated.status, 0) << generated.err;
    const KivoRun opened = run({"open", (folder_.path() / "planRpt.docx").string(), "--text"});
    EXPECT_EQ(opened.out, test.text);
    EXPECT_EQ(generated.err.find("*** Warning: the quote opened on line 2 of " + file +
                                 " is never closed") != std::string::npos,
              test.warned)
        << generated.err;
  }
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

TEST_F(GenerationBounds, EveryObjectGetsItsRowAroundTheLargestSixteenBitRowNumber) {
  const fs::path templatePath = folder_.path() / "records_table.docx";
  fs::copy_file(fs::path(KIVO_SOURCE_DIR) / "bench/generate_report/records_table.docx",
                templatePath);
  // With its heading row the table holds 32,767 rows, the most a signed 16-bit number counts,
  // then one more.
  for (const long records : {32766L, 32767L}) {
    SCOPED_TRACE(records);
    {
      std::ofstream file(folder_.path() / "records.csv");
      kivo_bench::writeBenchRecords(file, records);
    }
    fs::remove(folder_.path() / "records_tableRpt.docx");
    const KivoRun generated = run({"generate", templatePath.string()});
    ASSERT_EQ(generated.status, 0) << generated.out << generated.err;
    const auto opened = host::word::docx::openDocx(folder_.path() / "records_tableRpt.docx");
    const host::word::Document &report = *opened.document;
    const std::vector<host::word::Table *> tables = report.tables();
    ASSERT_EQ(tables.size(), 1u);
    const host::word::Table &table = *tables.front();
    ASSERT_EQ(table.rowCount(), static_cast<std::size_t>(records) + 1);
    const auto row = [&](std::size_t index) {
      return cellLetters(report, table, index, 0) + "|" + cellLetters(report, table, index, 1) +
             "|" + cellLetters(report, table, index, 2);
    };
    EXPECT_EQ(row(0), "Number|Word|Amount");
    for (long i = 1; i <= records; ++i) {
      const kivo_bench::BenchRecord record = kivo_bench::benchRecord(i);
      ASSERT_EQ(row(static_cast<std::size_t>(i)),
                record.number + "|" + record.word + "|" + record.amount)
          << "row " << i;
    }
  }
}

} // namespace
} // namespace kivo_test
