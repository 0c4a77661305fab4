// Nothing is written that the person did not choose, through the real program: a run cancelled
// with Ctrl-C at a record stops there and keeps the previous report on disk, says where the
// report it leaves unsaved stops, and prints no report path; so does a run cancelled after its
// last record, up to its save, which Ctrl-C cannot cancel and says so; a signal that ends kivo
// during the save leaves nothing of it beside the previous report; the menu's generation
// commands that do nothing fail; a new document named on the command line is written only when
// saved; and the path printed is that of the file written.
#include "bench/generate_report/records.h"
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gmock/gmock.h>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr long kRecords = 100;

class KivoCancelTest : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    fs::copy_file(fs::path(KIVO_SOURCE_DIR) / "bench/generate_report/records_report.docx",
                  template_);
    writeRecords(kRecords);
  }

  void writeRecords(long count) {
    std::ofstream records(folder_.path() / "records.csv");
    kivo_bench::writeBenchRecords(records, count);
  }

  // The line a record gives in the report.
  static std::string recordLine(long number) {
    const kivo_bench::BenchRecord record = kivo_bench::benchRecord(number);
    return record.number + " | " + record.word + " | " + record.amount;
  }

  // The second pass writes the report; its positions are above the first pass's 10%.
  static std::string writingRecord(long number) {
    return "record " + std::to_string(number) + " of " + std::to_string(kRecords) +
           " ([2-9][0-9]|100)%";
  }

  const fs::path template_ = folder_.path() / "records_report.docx";
  const fs::path report_ = folder_.path() / "records_reportRpt.docx";
};

// Ctrl-C while the run's progress window shows cancels it; the run stops at the next record, so
// the report it leaves stops after the record the cancel came at: the records just before and
// after it tell a late or early stop apart. The file keeps the finished report of the run before.
TEST_F(KivoCancelTest, CtrlCStopsTheRunAtTheNextRecordAndKeepsThePreviousReport) {
  ASSERT_EQ(run({"generate", template_.string()}).status, 0);
  const std::string before = readFile(report_);
  for (const long at : {1L, 40L}) {
    SCOPED_TRACE(at);
    const KivoRun cancelled =
        runSignalledAtStep({"generate", template_.string(), "--answer", "40156=Yes"},
                           writingRecord(at), SIGINT, "kivo: Ctrl-C");
    EXPECT_EQ(cancelled.status, 1) << cancelled.err;
    EXPECT_EQ(cancelled.out, "");
    const std::string told = "the generation was cancelled: the report stops after \"" +
                             recordLine(at) + "\", and it was not saved\n";
    EXPECT_THAT(cancelled.err, HasSubstr("kivo: " + runOf(template_) + told)) << cancelled.err;
    EXPECT_THAT(cancelled.err, testing::Not(HasSubstr(recordLine(at + 1))));
    EXPECT_EQ(readFile(report_), before);
    // kivo.log says it too.
    const std::vector<std::string> log = logLines();
    EXPECT_THAT(log, testing::Contains(HasSubstr("The generation was cancelled: the report "
                                                 "stops after \"" +
                                                 recordLine(at) + "\", and it was not saved.")));
  }
  // Without a report before, none is left behind.
  fs::remove(report_);
  const KivoRun first = runSignalledAtStep({"generate", template_.string()}, writingRecord(40),
                                           SIGINT, "kivo: Ctrl-C");
  EXPECT_EQ(first.status, 1);
  EXPECT_EQ(first.out, "");
  EXPECT_FALSE(fs::exists(report_));
}

// In place (an empty "GenSuffix", Generate's first road), the document's file stays as it was;
// no copy of its previous state is left beside it, the run having saved nothing it would be the
// previous state of.
TEST_F(KivoCancelTest, ACancelInPlaceLeavesTheDocumentsFileAsItWas) {
  const std::string before = readFile(template_);
  const KivoRun cancelled =
      runSignalledAtStep({"run", "GenerateBatch", template_.string(), "--answer", "59100=No"},
                         "record 40 of 100 ([2-9][0-9]|100)%", SIGINT, "kivo: Ctrl-C");
  EXPECT_THAT(cancelled.err, HasSubstr("The generation was cancelled: the report stops after \"" +
                                       recordLine(40)));
  EXPECT_EQ(readFile(template_), before);
  EXPECT_FALSE(fs::exists(folder_.path() / "records_reportPrev.docx"));
}

// The run's save is a step of its own. Up to it Ctrl-C cancels, and the file keeps the report of
// the run before, byte for byte, though the new one was written to its end; from it on Ctrl-C is
// refused, and said to be, and the report is written; a second Ctrl-C there ends kivo at once,
// before the file is touched. The report before has fewer records, so that a new one shows.
TEST_F(KivoCancelTest, CtrlCCancelsUpToTheSaveAndIsRefusedFromIt) {
  writeRecords(kRecords / 2);
  ASSERT_EQ(run({"generate", template_.string()}).status, 0);
  const std::string before = readFile(report_);
  writeRecords(kRecords);
  const std::vector<std::string> generate{"generate", template_.string(), "--answer", "40156=Yes"};
  // The step after the last record, once the report is written to its end.
  const std::string lastStep = "record 100 of 100 100%";
  const std::string saving = "Saving the report\\.\\.\\. 100%";

  const KivoRun cancelled = runSignalledAtStep(generate, lastStep, SIGINT, "kivo: Ctrl-C");
  EXPECT_EQ(cancelled.status, 1) << cancelled.err;
  EXPECT_EQ(cancelled.out, "");
  EXPECT_THAT(cancelled.err, HasSubstr("kivo: " + runOf(template_) +
                                       "the generation was cancelled before the report was saved: "
                                       "it is written to its end, and it was not saved\n"));
  EXPECT_TRUE(readFile(report_) == before) << "the report's file changed";
  EXPECT_THAT(logLines(),
              testing::Contains(
                  HasSubstr("The generation was cancelled before the report was saved: it is "
                            "written to its end, and it was not saved. The report was not saved")));

  const KivoRun ended = runSignalledAtStep(generate, saving, SIGINT, "being saved", {}, 2);
  EXPECT_EQ(ended.signal, SIGINT) << ended.err;
  EXPECT_TRUE(readFile(report_) == before) << "the report's file changed";

  const KivoRun saved = runSignalledAtStep(generate, saving, SIGINT, "kivo: Ctrl-C");
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.out, report_.string() + "\n");
  EXPECT_THAT(saved.err,
              HasSubstr("kivo: Ctrl-C: " + runOf(template_) +
                        "the report is being saved and can no longer be cancelled; "
                        "Ctrl-C again ends kivo at once, and its file keeps the previous "
                        "report or the new one, whole\n"));
  EXPECT_THAT(run({"open", report_.string(), "--text"}).out, HasSubstr(recordLine(kRecords)));
}

// The hidden files the report's save writes beside it before it puts one in the report's place.
std::vector<std::string> savesBeside(const fs::path &report) {
  const std::string prefix = "." + report.filename().string() + ".tmp-";
  std::vector<std::string> found;
  for (const auto &entry : fs::directory_iterator(report.parent_path()))
    if (entry.path().filename().string().starts_with(prefix))
      found.push_back(entry.path().filename().string());
  return found;
}

// A signal that ends kivo in the middle of the report's save, held once the new report is
// written whole beside the old one and before it takes the old one's place, removes what it had
// written: the folder keeps the report of the run before, byte for byte, and nothing else of the
// save. SIGTERM and SIGHUP end a command at once, Ctrl-C the second time (the first is refused at
// the save); SIGUSR1 is no signal the watch takes, and ends kivo too.
TEST_F(KivoCancelTest, ASignalThatEndsTheSaveRemovesTheFileItWasWriting) {
  ASSERT_EQ(run({"generate", template_.string()}).status, 0);
  const std::string before = readFile(report_);
  struct Ending {
    int signal;
    int times;
  };
  for (const Ending ending :
       {Ending{SIGTERM, 1}, Ending{SIGHUP, 1}, Ending{SIGINT, 2}, Ending{SIGUSR1, 1}}) {
    SCOPED_TRACE(strsignal(ending.signal));
    const fs::path hold = folder_.path() / "hold";
    fs::remove(hold);
    ASSERT_EQ(mkfifo(hold.c_str(), 0600), 0);
    const pid_t child = spawn({"generate", template_.string(), "--answer", "40156=Yes"},
                              {{"KIVO_WRITE_HOLD", hold.string()}}, {});
    ASSERT_NE(child, 0);
    int waited = 0;
    const int writer = openHold([&] { return waitpid(child, &waited, WNOHANG) == child; });
    ASSERT_GE(writer, 0) << readFile(folder_.path() / "run.err");
    EXPECT_EQ(savesBeside(report_).size(), 1U);
    for (int sent = 0; sent < ending.times; ++sent) {
      // Signals of one kind do not queue: the next goes once the first was taken.
      while (sent > 0 &&
             readFile(folder_.path() / "run.err").find("being saved") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      kill(child, ending.signal);
    }
    waitpid(child, &waited, 0);
    close(writer);
    const KivoRun ended = collect(child, waited);
    EXPECT_EQ(ended.signal, ending.signal) << ended.err;
    EXPECT_THAT(savesBeside(report_), testing::IsEmpty());
    EXPECT_TRUE(readFile(report_) == before) << "the report's file changed";
  }
}

// On a terminal an empty line never answers a box with a choice ("... already exists.
// Continue?" asks again, and says why), but answers the only button of a box that has one: the
// box that tells of a run cancelled by Ctrl-C, pressed on the terminal at record 40.
TEST_F(KivoCancelTest, OnATerminalAnEmptyLineAnswersOnlyABoxWithOneButton) {
  ASSERT_EQ(run({"generate", template_.string()}).status, 0);
  const std::string before = readFile(report_);
  const std::unique_ptr<TerminalRun> terminal =
      startOnTerminal({"generate", template_.string()}, holdSettings(writingRecord(40)));
  ASSERT_TRUE(terminal->waitFor("already exists. Continue?")) << terminal->shown();
  ASSERT_TRUE(terminal->waitFor("> "));
  terminal->type("\n");
  ASSERT_TRUE(terminal->waitFor("> ")) << terminal->shown();
  EXPECT_THAT(terminal->shown(), HasSubstr("the box asks for a choice: answer Yes, No or Cancel"));
  terminal->type("answer Yes\n");
  const int hold = openHold([&] { return terminal->ended(); });
  ASSERT_GE(hold, 0) << terminal->shown();
  terminal->type("\x03");
  EXPECT_TRUE(
      terminal->waitFor("kivo: Ctrl-C: " + runOf(template_) + "the run stops at its next record"))
      << terminal->shown();
  EXPECT_EQ(write(hold, "go\n", 3), 3);
  close(hold);
  ASSERT_TRUE(terminal->waitFor("The generation was cancelled: the report stops after"))
      << terminal->shown();
  ASSERT_TRUE(terminal->waitFor("(default OK)\r\n> ")) << terminal->shown();
  terminal->type("\n");
  // Asked again, the box is answered, so that the run ends.
  if (terminal->waitFor("> ")) {
    ADD_FAILURE() << "the empty line did not answer OK: " << terminal->shown();
    terminal->type("answer OK\n");
  }
  EXPECT_EQ(terminal->end(), 1) << terminal->shown();
  EXPECT_TRUE(readFile(report_) == before) << "the report's file changed";
}

using KivoMenuOutcomeTest = KivoMenuTest;

// Generate on a document that cannot be generated does nothing, and says so with its status; a
// name no file has yet is a new document, written only when it is saved.
TEST_F(KivoMenuOutcomeTest, AGenerationThatDoesNothingFailsAndANewNameIsWrittenOnlyWhenSaved) {
  const fs::path fresh = folder_.path() / "NEW.docx";
  const fs::path cancel = folder_.write("cancel.txt", "click 2\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"menu", "3"}, 1, "kivo: message: The document has never been saved. Save it first. [OK]\n"},
      {{"menu", "Generate", fresh.string()},
       1,
       "kivo: message: The document " + fresh.string() + " holds no commands to generate. [OK]\n"},
      {{"menu", "4", fresh.string()},
       1,
       "kivo: message: The document " + fresh.string() + " holds no commands to generate. [OK]\n"},
      // Add Command, its dialog cancelled: the document was not changed, so not saved.
      {{"menu", "8", fresh.string(), "--script", cancel.string()}, 0, ""},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(testing::PrintToString(test.arguments));
    const KivoRun result = run(test.arguments);
    EXPECT_EQ(result.status, test.status);
    EXPECT_EQ(result.err, test.err);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fs::exists(fresh));
  }
  // Saved, it is written under the name.
  const KivoRun saved =
      run({"menu", "8", fresh.string(), "--script",
           folder_.write("typed.txt", "click 2\ntype \"words\"\nsave\n").string()});
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_TRUE(fs::exists(fresh));
}

// Generate under a "GenSuffix" writes the report under the suffixed name, and that is the path
// printed, not the template's.
TEST_F(KivoMenuOutcomeTest, TheGeneratedFilesPathIsPrinted) {
  const fs::path templatePath = folder_.path() / "rec.docx";
  fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx", templatePath);
  const std::string before = readFile(templatePath);
  const KivoRun generated = run({"menu", "3", templatePath.string(), "--script",
                                 folder_.write("ok.txt", "click 1\n").string()},
                                {{"GenSuffix", "Gen"}});
  EXPECT_EQ(generated.status, 0) << generated.err;
  EXPECT_EQ(generated.out, (folder_.path() / "recGen.docx").string() + "\n");
  EXPECT_EQ(readFile(templatePath), before);
}

} // namespace
} // namespace kivo_test
