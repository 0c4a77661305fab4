// A batch of runs on one user folder, as GNU parallel or a job queue starts them: eight
// `kivo generate` at once, half of them by the COM road on a registry nobody registered in yet.
// Each run writes its report, tells only its own warnings, and the shared log holds whole lines.
#include "host/app/kivo_program.h"
#include "host/app/template_text.h"
#include "support/test_paths.h"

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
  // Without its header line the file is told once, which stands for each record's two missing
  // fields.
  return {folder, withWarnings ? 1 : 0};
}

std::string toldWarnings(const fs::path &templatePath, const fs::path &log, int count) {
  std::string told = "kivo: the run of " + templatePath.string() + " wrote " +
                     std::to_string(count) + " warning or message to the log " + log.string() +
                     ":\n";
  // Each line after the first names the template, as the first does.
  const std::string named = "  " + templatePath.string() + ": ";
  told += named + "*** Warning: The file " + (templatePath.parent_path() / "records.csv").string() +
          " names no field delimiter, so its records are split at blanks, yet its first record "
          "holds \",\": if that separates its fields, make \"#FIELD_DELIMITER ,\" the first line "
          "of the file.\n";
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

// Failing runs at once: every line each prints on standard error names its template after the
// line's own prefix, so that a batch's lines can be told apart and matched as documented.
TEST_F(KivoBatchTest, EveryLineOfFailingRunsAtOnceNamesItsTemplate) {
  const fs::path notStarted = folder_.path() / "typo" / "plan.docx";
  const fs::path logged = folder_.path() / "unended" / "plan.docx";
  for (const fs::path &folder : {notStarted.parent_path(), logged.parent_path()}) {
    fs::create_directories(folder);
    std::ofstream(folder / "people.csv") << "#FIELD_DELIMITER ,\nAnn\n";
  }
  writeTemplate(notStarted, "{{OPEN C:People:FileSy:File:Filename=people.csv}}People\n");
  const std::string repeat = "R:Row:FileSys:FileRecord:People:FileSys:File:N=Records:";
  writeTemplate(logged, "{{OPEN C:People:FileSys:File:Filename=people.csv}}People\n{{MASTER M" +
                            repeat.substr(1) + "}}{{REPEAT " + repeat + "}}x\n{{ENDMAST M" +
                            repeat.substr(1) + "}}End\n");
  const std::vector<KivoRun> results =
      runAtOnce({{"generate", notStarted.string()}, {"generate", logged.string()}});
  const std::string log = (user_ / "logs/kivo.log").string();
  const std::string first = runOf(notStarted);
  const std::string openFailed =
      "The OPEN command cannot be evaluated: The domain \"FileSy\" was not found. Did you mean "
      "FileSys? kivo schema lists the domains. (plan.docx, paragraph 1: \"People\")";
  EXPECT_EQ(results[0].status, 1);
  EXPECT_EQ(results[0].err, "kivo: message: " + first + openFailed + " [OK]\nkivo: message: " +
                                first + "The generation was not started. [OK]\nkivo: " + first +
                                "no report was written: The generation was not started.\n"
                                "kivo: the run of " +
                                notStarted.string() + " wrote 1 warning or message to the log " +
                                log + ":\n  " + first + "*** " + openFailed + "\n");
  EXPECT_EQ(results[0].helpLine, "kivo: " + first + "what the messages mean and what to do: " +
                                     results[0].helpPointer + "\n");
  const std::string second = runOf(logged);
  const std::string unexpected =
      "This command is not expected here. (plan.docx, paragraph 2: \"x\")";
  EXPECT_EQ(results[1].status, 1);
  EXPECT_EQ(results[1].err,
            "kivo: message: " + second +
                "The run wrote messages to its log. Show the log? [Yes]\nkivo: " + second +
                "no report was written: Kivo: " + unexpected + " (the log is " +
                (logged.parent_path() / "planLog.docx").string() + ")\nkivo: the run of " +
                logged.string() + " wrote 1 warning or message to the log " + log + ":\n  " +
                second + "*** " + unexpected + "\n");
  EXPECT_EQ(results[1].helpLine, "kivo: " + second + "what the messages mean and what to do: " +
                                     results[1].helpPointer + "\n");
}

} // namespace
} // namespace kivo_test
