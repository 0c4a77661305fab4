// The person the host program serves: on a terminal each box or dialog is shown and the person
// types actions; otherwise a script file or the --answer options answer, and boxes nobody saw
// are told on standard error.
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include <gmock/gmock.h>

#include <fstream>
#include <regex>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

constexpr const char *kLogQuestion = "The run wrote messages to its log. Show the log?";

// The benchmark's records report beside a delimited file of that many records.
fs::path recordsReport(const fs::path &folder, int records) {
  const fs::path templatePath = folder / "records_report.docx";
  fs::copy_file(fs::path(KIVO_SOURCE_DIR) / "bench/generate_report/records_report.docx",
                templatePath);
  std::ofstream out(folder / "records.csv");
  out << "#FIELD_DELIMITER ,\n";
  for (int i = 1; i <= records; ++i)
    out << i << ",oak," << i << ".00\n";
  return templatePath;
}

// The lines a terminal was shown in place, each after the return that rewrites the line.
std::vector<std::string> rewrittenLines(const std::string &shown) {
  std::vector<std::string> lines;
  for (std::size_t at = shown.find("\r\033[K"); at != std::string::npos;) {
    const std::size_t next = shown.find("\r\033[K", at + 4);
    lines.push_back(shown.substr(at + 4, next == std::string::npos ? next : next - at - 4));
    at = next;
  }
  return lines;
}

TEST_F(KivoProgramTest, OnATerminalThePersonSeesEachBoxAndTypesTheAnswer) {
  const fs::path broken = copyFixture("broken_command.docx");
  int status = -1;
  const std::string shown = runOnTerminal({"generate", broken.string()},
                                          {{"> ", "click 4"}, {"> ", "answer No"}}, status);
  EXPECT_EQ(status, 1) << shown;
  // The run's progress is one line rewritten in place, cleared before the question; both name
  // the run's template first, as its other lines do, so that of two runs on one terminal the
  // person knows which one asks.
  const std::string box = "%\r\033[K" + runOf(broken) + "message box \"Kivo\": " + kLogQuestion +
                          "\r\n  buttons: Yes No (default Yes)\r\n> ";
  EXPECT_NE(shown.find(box), std::string::npos) << shown;
  const std::vector<std::string> lines = rewrittenLines(shown.substr(0, shown.find(box) + 1));
  ASSERT_FALSE(lines.empty()) << shown;
  for (const std::string &line : lines)
    EXPECT_EQ(line.rfind(runOf(broken), 0), 0u) << line;
  // The click does not fit a box: it is explained and the box asked again.
  const std::size_t click = shown.find("click 4");
  ASSERT_NE(click, std::string::npos) << shown;
  EXPECT_NE(shown.find("> ", click), std::string::npos) << shown;
  EXPECT_NE(shown.find("kivo: " + runOf(broken) + "no report was written: " + kLogQuestion),
            std::string::npos)
      << shown;
  EXPECT_FALSE(fs::exists(folder_.path() / "broken_commandLog.docx"));
}

TEST_F(KivoProgramTest, AScriptOrTheAnswerOptionsAnswerInsteadOfAPerson) {
  const fs::path broken = copyFixture("broken_command.docx");
  const fs::path log = folder_.path() / "broken_commandLog.docx";
  const fs::path no = folder_.write("no.txt", "# the log is not wanted\nanswer No\n");
  const fs::path unfit = folder_.write("unfit.txt", "click \"Show\"\n");
  const fs::path faulty = folder_.write("faulty.txt", "frobnicate 3\n");
  struct Case {
    const char *name;
    std::vector<std::string> options;
    bool logWritten;
    std::string errStart;
  };
  // The question is told with the answer taken, then the run's failure.
  const std::string told = "kivo: message: " + runOf(broken) + kLogQuestion;
  const std::string failed = "\nkivo: " + runOf(broken) + "no report was written: ";
  const Case cases[] = {
      {"a script answers No",
       {"--script", no.string()},
       false,
       told + " [No]" + failed + kLogQuestion},
      {"--answer answers No",
       {"--answer", "40001=No"},
       false,
       told + " [No]" + failed + kLogQuestion},
      {"nobody: the default button", {}, true, told + " [Yes]" + failed + "Kivo: "},
      {"a script that does not fit fails with what was open",
       {"--script", unfit.string()},
       true,
       told + " [Yes]" + failed + "Kivo: "},
      {"a faulty script",
       {"--script", faulty.string()},
       false,
       "kivo: " + runOf(broken) + faulty.string() + ":1: "},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    fs::remove(log);
    std::vector<std::string> arguments{"generate", broken.string()};
    arguments.insert(arguments.end(), test.options.begin(), test.options.end());
    const KivoRun result = run(arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(fs::exists(log), test.logWritten);
    EXPECT_EQ(result.err.substr(0, test.errStart.size()), test.errStart) << result.err;
    // Progress is for a terminal only.
    EXPECT_EQ(result.err.find('%'), std::string::npos) << result.err;
  }
  // The failed script names the box it met.
  const KivoRun result = run({"generate", broken.string(), "--script", unfit.string()});
  EXPECT_NE(result.err.find("kivo: " + runOf(broken) + "the script did not fit: "),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find(kLogQuestion), std::string::npos) << result.err;
}

TEST_F(KivoProgramTest, BoxesOfARunAreToldOnStandardError) {
  // A report asked for with no document open: what it throws stops at the command, which shows
  // the generic failure and writes what went wrong to the log.
  for (const char *command : {"GenerateReport"}) {
    const KivoRun result = run({"run", command});
    EXPECT_EQ(result.status, 0) << command;
    EXPECT_EQ(result.err, "kivo: message: The command failed unexpectedly. [OK]\n"
                          "kivo: the run wrote 1 warning or message to the log " +
                              (user_ / "logs/kivo.log").string() +
                              ":\n  *** The command failed: This command is not available because "
                              "no document is open.\n")
        << command;
  }
  const KivoRun unknown = run({"run", "NoSuchMacro"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "kivo: the add-in has no command or macro named NoSuchMacro\n");
}

// On a terminal a long run shows its progress as one line rewritten in place, only when it
// changed and no oftener than the shortest interval (set here: none, or an hour), and clears it
// at the end.
TEST_F(KivoProgramTest, OnATerminalProgressIsOneLineRewrittenOnlyWhenItChanged) {
  const fs::path templatePath = recordsReport(folder_.path(), 300);
  for (const bool everyChange : {true, false}) {
    SCOPED_TRACE(everyChange ? "every change" : "one line an hour");
    settings_["KIVO_PROGRESS_INTERVAL_MS"] = everyChange ? "0" : "3600000";
    fs::remove(folder_.path() / "records_reportRpt.docx");
    int status = -1;
    const std::string shown = runOnTerminal({"generate", templatePath.string()}, {}, status);
    EXPECT_EQ(status, 0) << shown;
    const std::vector<std::string> lines = rewrittenLines(shown);
    // Every step over 300 records (the generator tells every third), or the first one alone and
    // the save, which the run stays at and which is shown at once; then the cleared line.
    if (everyChange) {
      ASSERT_GT(lines.size(), 100u) << shown;
    } else {
      ASSERT_EQ(lines.size(), 3u) << shown;
      EXPECT_EQ(lines[1], runOf(templatePath) + "Saving the report... 100%");
    }
    for (std::size_t i = 0; i + 2 < lines.size(); ++i)
      EXPECT_NE(lines[i], lines[i + 1]) << i;
    EXPECT_EQ(lines[0].back(), '%') << lines[0];
    // The line is cleared before the report's path.
    EXPECT_NE(lines.back().find("records_reportRpt.docx"), std::string::npos) << lines.back();
  }
}

// The text of a run over the one REPEAT of the records report counts the records expanded, then
// written.
TEST_F(KivoProgramTest, OnATerminalTheProgressCountsTheRecordsOfARepeat) {
  settings_["KIVO_PROGRESS_INTERVAL_MS"] = "0";
  const fs::path templatePath = recordsReport(folder_.path(), 3000);
  int status = -1;
  const std::string shown = runOnTerminal({"generate", templatePath.string()}, {}, status);
  EXPECT_EQ(status, 0) << shown;
  // "Generating the report, record 1,200 of 3,000 40%"
  const std::regex counted(R"((Evaluating REPEAT .+|Generating the report), )"
                           R"(record [1-9][0-9]{0,2}(,[0-9]{3})? of 3,000 [0-9]+%)");
  std::size_t countedLines = 0;
  // Each line names the run's template first, as its other lines do.
  for (const std::string &line : rewrittenLines(shown)) {
    if (line.find(", record ") == std::string::npos)
      continue;
    ++countedLines;
    ASSERT_EQ(line.rfind(runOf(templatePath), 0), 0u) << line;
    EXPECT_TRUE(std::regex_match(line.substr(runOf(templatePath).size()), counted)) << line;
  }
  EXPECT_GT(countedLines, 0U) << shown;
}

// The position moves on with the records the REPEAT writes, which make up most of the run, instead
// of standing at the REPEAT's place among the markers until the save.
TEST_F(KivoProgramTest, OnATerminalTheProgressMovesWithTheRecordsItWrites) {
  settings_["KIVO_PROGRESS_INTERVAL_MS"] = "0";
  const fs::path templatePath = recordsReport(folder_.path(), 4000);
  int status = -1;
  const std::string shown = runOnTerminal({"generate", templatePath.string()}, {}, status);
  EXPECT_EQ(status, 0) << shown;
  std::vector<std::string> written;
  for (const std::string &line : rewrittenLines(shown))
    if (line.find("Generating the report, record ") != std::string::npos)
      written.push_back(line.substr(runOf(templatePath).size()));
  // 20% when the writing starts, 99% at its last record and 100% once the report is written to its
  // end: the share written, in between. The count in the text moves a hundredth of the records at
  // a time, the position with each record.
  const std::regex counted(R"(Generating the report, record ([0-9,]+) of 4,000 ([0-9]+)%)");
  ASSERT_GT(written.size(), 50u) << shown;
  ASSERT_EQ(written.back(), "Generating the report, record 4,000 of 4,000 100%");
  written.pop_back();
  for (const std::string &line : written) {
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(line, parts, counted)) << line;
    std::string digits = parts[1];
    std::erase(digits, ',');
    const int record = std::stoi(digits);
    EXPECT_GE(std::stoi(parts[2]), 20 + 79 * record / 4000) << line;
    EXPECT_LE(std::stoi(parts[2]), 20 + 79 * (record + 40) / 4000) << line;
  }
  EXPECT_THAT(written, testing::IsSupersetOf({"Generating the report, record 400 of 4,000 27%",
                                              "Generating the report, record 2,000 of 4,000 59%",
                                              "Generating the report, record 4,000 of 4,000 99%"}));
}

// Generating over an existing report asks whether to overwrite it; nobody saw the question, so
// the run says which answer it took.
TEST_F(KivoProgramTest, GenerateTellsTheQuestionsNobodySawWithTheAnswerTaken) {
  const fs::path templatePath = folder_.path() / "projects.docx";
  fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx", templatePath);
  const fs::path report = folder_.path() / "projectsRpt.docx";
  const KivoRun first = run({"generate", templatePath.string()});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  const std::string question = "kivo: message: " + runOf(templatePath) + "The document " +
                               report.string() + " already exists. Continue? ";
  const KivoRun overwritten = run({"generate", templatePath.string()});
  EXPECT_EQ(overwritten.status, 0);
  EXPECT_EQ(overwritten.out, report.string() + "\n");
  EXPECT_EQ(overwritten.err, question + "[Yes]\n");
  const std::string kept = readFile(report);
  const KivoRun refused = run({"generate", "--answer=40156=No", templatePath.string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err.rfind(question + "[No]\n", 0), 0u) << refused.err;
  EXPECT_EQ(readFile(report), kept);
}

} // namespace
} // namespace kivo_test
