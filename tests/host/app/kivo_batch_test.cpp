// A batch of runs on one user folder, as GNU parallel or a job queue starts them: eight
// `kivo generate` at once, half of them by the COM road on a registry nobody registered in yet.
// Each run writes its report, tells only its own warnings, and the shared log holds whole lines.
#include "host/app/kivo_program.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 8;

// A run's folder with the template and its records: a run with warnings reads a comma-separated
// file without its "#FIELD_DELIMITER ," line, so that each record lacks the two fields the
// template shows; each such run has a number of records of its own.
struct BatchRun {
  fs::path folder;
  int warnings = 0;
};

BatchRun prepareRun(const fs::path &folder, int records, bool withWarnings) {
  fs::create_directories(folder);
  fs::copy_file(fs::path(KIVO_SOURCE_DIR) / "bench/generate_report/records_report.docx",
                folder / "records_report.docx");
  std::ofstream csv(folder / "records.csv");
  if (!withWarnings)
    csv << "#FIELD_DELIMITER ,\n";
  for (int record = 1; record <= records; ++record)
    csv << record << ",oak,3.00\n";
  // Without its header line the file is told once, then each record's two missing fields.
  return {folder, withWarnings ? 1 + 2 * records : 0};
}

std::string toldWarnings(const fs::path &templatePath, const fs::path &log, int count) {
  std::string told = "kivo: the run of " + templatePath.string() + " wrote " +
                     std::to_string(count) + " warnings or messages to the log " + log.string() +
                     "; the first 5:\n";
  told += "  *** Warning: The file " + (templatePath.parent_path() / "records.csv").string() +
          " names no field delimiter, so its records are split at blanks, yet its first record "
          "holds \",\": if that separates its fields, make \"#FIELD_DELIMITER ,\" the first line "
          "of the file.\n";
  for (int line = 1; line < 5; ++line)
    told += "  *** Warning: <FIELD INDEX OUT OF RANGE>\n";
  return told;
}

// A line without its digits and blanks: the same line of any run, whatever its times (in columns
// as wide as they need), process and folder numbers.
std::string lineForm(std::string line) {
  std::erase_if(line, [](char c) { return (c >= '0' && c <= '9') || c == ' '; });
  return line;
}

std::vector<std::string> generateCommand(const BatchRun &run, bool comRoad) {
  std::vector<std::string> command{"generate", (run.folder / "records_report.docx").string()};
  if (comRoad)
    command.insert(command.begin() + 1, {"--road", "com"});
  return command;
}

using KivoBatchTest = KivoMenuTest;

TEST_F(KivoBatchTest, EightRunsAtOnceOnOneUserFolderEachTellTheirOwnWarningsInWholeLogLines) {
  std::vector<BatchRun> runs;
  std::vector<std::vector<std::string>> commands;
  for (int i = 0; i < kRuns; ++i) {
    runs.push_back(
        prepareRun(folder_.path() / ("run-" + std::to_string(i)), 150 * (i + 1), i != 2 && i != 7));
    commands.push_back(generateCommand(runs.back(), i % 2 == 1));
  }
  ASSERT_FALSE(fs::exists(registry_));
  const std::vector<KivoRun> results = runAtOnce(commands);
  const fs::path log = user_ / "logs/kivo.log";
  int warningsWritten = 0;
  for (int i = 0; i < kRuns; ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    EXPECT_EQ(results[i].status, 0) << results[i].err;
    EXPECT_EQ(results[i].out, (runs[i].folder / "records_reportRpt.docx").string() + "\n");
    EXPECT_EQ(results[i].err,
              runs[i].warnings == 0
                  ? ""
                  : toldWarnings(runs[i].folder / "records_report.docx", log, runs[i].warnings));
    warningsWritten += runs[i].warnings;
  }

  // The same runs one after the other, on a user folder of their own, give every form of line a
  // run writes; a torn line is none of them.
  const std::vector<std::string> shared = logLines();
  user_ = folder_.path() / "alone";
  for (int i : {0, 1, 2, 7})
    ASSERT_EQ(run(generateCommand(runs[i], i % 2 == 1)).status, 0);
  std::set<std::string> forms;
  for (const std::string &line : logLines())
    forms.insert(lineForm(line));
  for (const std::string &line : shared)
    EXPECT_EQ(forms.count(lineForm(line)), 1u) << "a line no run writes: " << line;
  EXPECT_EQ(std::count_if(shared.begin(), shared.end(),
                          [](const std::string &line) { return line.rfind("-------- ", 0) == 0; }),
            kRuns);
  EXPECT_EQ(
      std::count_if(shared.begin(), shared.end(),
                    [](const std::string &line) { return line.rfind("*** Warning: ", 0) == 0; }),
      warningsWritten);
}

} // namespace
} // namespace kivo_test
