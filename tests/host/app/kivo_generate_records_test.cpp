// `kivo generate` on the generation benchmark's own template and records (N = 1000): the report
// holds one paragraph per record, in the file's order, with each record's three values.
#include "bench/generate_report/records.h"
#include "host/app/kivo_program.h"

#include <fstream>
#include <sstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

using BenchmarkReport = KivoProgramTest;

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
  std::vector<std::string> lines;
  std::istringstream text(opened.out);
  for (std::string line; std::getline(text, line);)
    if (!line.empty())
      lines.push_back(line);
  EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace kivo_test
