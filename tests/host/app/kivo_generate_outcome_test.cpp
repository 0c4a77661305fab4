// kivo generate's result follows what the run did: a failed save or a failure the add-in could
// only tell in a box is a non-zero exit with one line saying why; a value Word cannot type is
// written all the same; a report generated over the document given is that run's report. The
// previous report stays whole until the new one replaces it, even when the run is killed.
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include "host/com/bstr.h"
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// The sample template over people.csv, and the report it makes.
class GenerateOutcome : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    template_ = folder_.path() / "people.docx";
    fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/csv-report/people.docx", template_);
  }

  void writeData(const std::string &bytes) {
    std::ofstream(folder_.path() / "people.csv", std::ios::binary) << bytes;
  }

  KivoRun generate() { return run({"generate", template_.string()}); }

  // The text a reader of the report sees.
  std::string textOf(const fs::path &report) {
    const KivoRun text = run({"open", report.string(), "--text"});
    EXPECT_EQ(text.status, 0) << text.err;
    return text.out;
  }

  fs::path template_;
  const fs::path report_ = folder_.path() / "peopleRpt.docx";
};

constexpr char kHeader[] = "#FIELD_DELIMITER ,\n#KEY_FIELDS 1\n";

TEST_F(GenerateOutcome, AValueWordCannotTypeIsWrittenWithSpacesAndLogged) {
  writeData(std::string(kHeader) + "P1, Ann\001Archer, Leeds, Engi\025neer\nP2, Bob Brown, York, "
                                   "Carpenter\n");
  const KivoRun result = generate();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, report_.string() + "\n");
  EXPECT_THAT(result.err, HasSubstr("*** Warning: The value of F:Person:FileSys:FileRecord::"
                                    "Field02:SAAA: held characters a document cannot hold; each "
                                    "was written as a space."));
  const std::string text = textOf(report_);
  EXPECT_THAT(text, HasSubstr("Ann Archer"));
  EXPECT_THAT(text, HasSubstr("engi neer"));
  EXPECT_THAT(text, HasSubstr("Bob Brown"));
  EXPECT_TRUE(host::word::docx::checkStructure(report_).empty());
}

// Outside input: whatever bytes the data file holds, the run writes a sound report or says why
// it did not, and never leaves the template's copy under the report's name.
TEST_F(GenerateOutcome, RandomBytesAsTheDataFileGiveASoundReport) {
  std::mt19937 random(69);
  for (const std::size_t size : {std::size_t{1} << 20, std::size_t{4096}, std::size_t{300}}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    for (char &byte : bytes)
      byte = static_cast<char>(random());
    writeData(bytes);
    fs::remove(report_);
    const KivoRun result = generate();
    // Records without a key cannot be linked: a report with errors, and a log that says so.
    EXPECT_TRUE(result.status == 0 ||
                result.err.find("\nkivo: " + runOf(template_) + "the report has errors: ") !=
                    std::string::npos)
        << result.err;
    EXPECT_EQ(result.out.substr(0, report_.string().size() + 1), report_.string() + "\n");
    EXPECT_THAT(result.err, testing::Not(HasSubstr("failed unexpectedly")));
    EXPECT_TRUE(host::word::docx::checkStructure(report_).empty());
    EXPECT_THAT(textOf(report_), testing::Not(HasSubstr("F:Person")));
  }
}

// The final save cannot replace what is under the report's name: a folder of that name, or a
// file size limit that stops the write half-way as a full disk does. The run fails, says why,
// and the previous content is untouched.
TEST_F(GenerateOutcome, AFailedFinalSaveIsTheRunsFailureAndKeepsThePreviousReport) {
  writeData(std::string(kHeader) + "P1, Ann Archer, Leeds, Engineer\n");
  fs::create_directory(report_);
  std::ofstream(report_ / "kept.txt") << "kept";
  const KivoRun onFolder = generate();
  EXPECT_EQ(onFolder.status, 1);
  EXPECT_EQ(onFolder.out, "");
  EXPECT_THAT(onFolder.err, HasSubstr("\nkivo: " + runOf(template_) +
                                      "the report could not be saved: " + report_.string() + ": "));
  EXPECT_EQ(readFile(report_ / "kept.txt"), "kept");
  fs::remove_all(report_);

  // A report larger than the limit, over a previous one smaller than it.
  const KivoRun first = generate();
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string previous = readFile(report_);
  std::string rows = kHeader;
  for (int i = 0; i < 2000; ++i)
    rows += "P" + std::to_string(i) + ", Person " + std::to_string(i * 7919) + ", Town, Job\n";
  writeData(rows);
  // The shell ignores the signal of a write past the limit, so the write fails instead, and runs
  // kivo under the limit (in blocks of 512 bytes).
  std::signal(SIGXFSZ, SIG_IGN);
  launcher_ = {"/bin/sh", "-c", "ulimit -f 64 && exec \"$@\"", "sh"};
  const KivoRun limited = generate();
  launcher_.clear();
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(limited.status, 1);
  EXPECT_EQ(limited.out, "");
  EXPECT_THAT(limited.err, HasSubstr("\nkivo: " + runOf(template_) +
                                     "the report could not be saved: " + report_.string() + ": "));
  EXPECT_EQ(readFile(report_), previous);
  EXPECT_EQ(hiddenFiles(), std::vector<std::string>{});
}

// A template whose name ends in the report suffix in other letters is generated in place: the run
// writes the document it was given, and keeps its previous state beside it.
TEST_F(GenerateOutcome, AReportGeneratedOverTheDocumentGivenIsReported) {
  writeData(std::string(kHeader) + "P1, Ann Archer, Leeds, Engineer\n");
  const fs::path inPlace = folder_.path() / "peopleRPT.docx";
  fs::rename(template_, inPlace);
  const std::string previous = textOf(inPlace);
  const KivoRun result = run({"generate", inPlace.string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, inPlace.string() + "\n");
  EXPECT_THAT(textOf(inPlace), HasSubstr("Ann Archer, engineer in LEEDS"));
  EXPECT_EQ(textOf(folder_.path() / "peopleRPTPrev.docx"), previous);
}

// A run killed at any moment leaves the previous report as it was or the new one complete. The
// count of kills can be raised for a longer measure (KIVO_TEST_KILLS).
TEST_F(GenerateOutcome, AKilledRunLeavesThePreviousReportOrTheNewOneWhole) {
  std::string rows = kHeader;
  for (int i = 0; i < 1500; ++i)
    rows += "P" + std::to_string(i) + ", Person " + std::to_string(i) + ", Town, Job\n";
  writeData(rows);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(generate().status, 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - started);
  const std::string expected = textOf(report_);
  std::string previous = readFile(report_);
  const char *asked = std::getenv("KIVO_TEST_KILLS");
  const int kills = asked != nullptr ? std::atoi(asked) : 20;
  std::mt19937 random(2026);
  std::uniform_int_distribution<long> moment(0, whole.count());
  int killed = 0;
  int replaced = 0;
  for (int i = 0; i < kills; ++i) {
    SCOPED_TRACE(i);
    const KivoRun result =
        runKilledAfter({"generate", template_.string()}, std::chrono::microseconds(moment(random)));
    killed += result.status == -1 ? 1 : 0;
    const std::string now = readFile(report_);
    if (now == previous)
      continue;
    ++replaced;
    ASSERT_TRUE(host::word::docx::checkStructure(report_).empty());
    ASSERT_EQ(textOf(report_), expected);
    previous = now;
  }
  std::cout << "killed " << killed << " of " << kills << " runs; the report was replaced whole "
            << replaced << " times and left as it was the other " << kills - replaced << "\n";
  EXPECT_GT(killed, 0);
}

} // namespace
} // namespace kivo_test
