// How many times a run in place reads the document from its file, as kivo.log counts it: a
// report kept up to date holds every row, and each reading of it costs what a whole document
// costs. The person's own opening is the one a later run needs; the report is made from the
// document it opened.
#include "bench/generate_report/records.h"
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include <gmock/gmock.h>

#include <fstream>
#include <string>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

using InPlaceOpenings = KivoProgramTest;

// The log's count of the file's readings, from its `from`th line on; 0 without one.
std::string readingsFrom(const std::vector<std::string> &lines, std::size_t from,
                         const fs::path &file) {
  const std::string named = ": " + fs::absolute(file).lexically_normal().string();
  std::string told = "0";
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].starts_with("read from its file ") && lines[i].ends_with(named))
      told = lines[i].substr(0, lines[i].size() - named.size());
  return told;
}

TEST_F(InPlaceOpenings, ALaterRunReadsTheDocumentFromItsFileOnce) {
  const fs::path document = folder_.path() / "kept.docx";
  fs::copy_file(fs::path(KIVO_SOURCE_DIR) / "bench/generate_report/records_table_plain.docx",
                document);
  {
    std::ofstream records(folder_.path() / "records.csv");
    kivo_bench::writeBenchRecords(records, 20);
  }
  const KivoRun first = run({"run", "GenerateBatch", document.string(), "--save"});
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  const std::size_t linesBefore = logLines().size();

  const KivoRun later = run({"run", "GenerateBatch", document.string(), "--save"});

  ASSERT_EQ(later.status, 0) << later.out << later.err;
  EXPECT_EQ(readingsFrom(logLines(), linesBefore, document), "read from its file 1 time");
}

} // namespace
} // namespace kivo_test
