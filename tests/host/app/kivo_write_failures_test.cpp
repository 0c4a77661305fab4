// Writes that fail are told, not passed for success: a result written to a full device, a log
// or settings file on a full disk.
#include "host/app/kivo_program.h"
#include "host/app/template_text.h"
#include "support/test_paths.h"

#include <gmock/gmock.h>

#include <csignal>
#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

std::size_t occurrences(const std::string &text, const std::string &part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

class WriteFailures : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    template_ = folder_.path() / "records_report.docx";
    fs::copy_file(fs::path(KIVO_SOURCE_DIR) / "bench/generate_report/records_report.docx",
                  template_);
    // Without its "#FIELD_DELIMITER ," line the file draws a warning on its fields.
    std::ofstream(folder_.path() / "records.csv") << "1,oak,3.00\n2,elm,4.50\n3,fir,1.25\n";
  }
  void TearDown() override { std::signal(SIGXFSZ, SIG_DFL); }

  // The runs go through a shell that limits the size of the files they write (in blocks of 512
  // bytes); the signal of a write past it is ignored, so that the write fails instead.
  void limitFileSize(int blocks) {
    std::signal(SIGXFSZ, SIG_IGN);
    launcher_ = {"/bin/sh", "-c", "ulimit -f " + std::to_string(blocks) + " && exec \"$@\"", "sh"};
  }

  fs::path template_;
};

TEST_F(WriteFailures, AResultWrittenToAFullDeviceFailsTheCommandAndSaysWhy) {
  launcher_ = {"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh"};
  const std::vector<std::string> commands[] = {
      {"--help"}, {"help", "generate"}, {"schema"}, {"schema", "FileSys"}, {"generate", template_}};
  for (const std::vector<std::string> &command : commands) {
    const KivoRun result = run(command);
    EXPECT_EQ(result.status, 1) << command[0] << ": " << result.err;
    EXPECT_EQ(occurrences(result.err,
                          "kivo: could not write to standard output: No space left on device\n"),
              1U)
        << command[0] << ": " << result.err;
  }
}

TEST_F(WriteFailures, ALogThatTakesNothingIsToldOnceAndNoLineCounted) {
  fs::create_directories(user_ / "logs");
  fs::create_symlink("/dev/full", user_ / "logs/kivo.log");
  const KivoRun result = run({"generate", template_.string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "kivo: could not write to the log /dev/full: No space left on device; "
                        "the lines written there are lost\n");
}

// The log fills up in the middle of the run: the run tells the warnings the log holds whole, not
// those that came after.
TEST_F(WriteFailures, ALogThatFillsUpCountsTheLinesItHoldsWhole) {
  constexpr std::size_t kLimit = 2048 * 512;
  // Eight files whose records lack the field shown: a warning each.
  std::string spec;
  for (int file = 1; file <= 8; ++file) {
    const std::string name = "F" + std::to_string(file);
    const Records records("Row" + name, name);
    std::ofstream(folder_.path() / (name + ".csv")) << "1\n2\n";
    spec += openFile(name, name + ".csv") + name + "\n" + records.start() + records.field(3) +
            "\n" + records.end() + "End\n";
  }
  writeTemplate(template_, spec);
  // A first run shows where its warnings fall in its part of the log: the second finds room
  // to the middle of the third.
  const KivoRun unlimited = run({"generate", template_.string()});
  ASSERT_EQ(unlimited.status, 0) << unlimited.err;
  const std::string first = readFile(user_ / "logs/kivo.log");
  std::size_t room = 0;
  for (int warning = 0; warning < 3; ++warning)
    room = first.find("*** Warning", room + 1);
  ASSERT_NE(room, std::string::npos) << first;
  room += 20;
  std::ofstream(user_ / "logs/kivo.log") << std::string(kLimit - room - 1, '-') << "\n";
  limitFileSize(2048);
  const KivoRun result = run({"generate", template_.string()});
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string log = readFile(user_ / "logs/kivo.log");
  ASSERT_EQ(log.size(), kLimit);
  std::size_t whole = 0;
  for (std::size_t at = log.find("\n*** Warning"); at != std::string::npos;
       at = log.find("\n*** Warning", at + 1))
    whole += log.find('\n', at + 1) != std::string::npos;
  ASSERT_GT(whole, 0U) << log.substr(kLimit - room - 1);
  ASSERT_LT(whole, 6U) << log.substr(kLimit - room - 1);
  EXPECT_THAT(result.err, HasSubstr(" wrote " + std::to_string(whole) + " warning"));
  EXPECT_EQ(occurrences(result.err, "kivo: could not write to the log " +
                                        (user_ / "logs/kivo.log").string() +
                                        ": File too large; the lines written there are lost\n"),
            1U)
      << result.err;
}

TEST_F(WriteFailures, SettingsThatCannotBeWrittenAreToldOnce) {
  // Less than the shipped settings file, more than anything else the command writes.
  limitFileSize(2);
  const KivoRun result = run({"schema", "NoSuchDomain"});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_FALSE(fs::exists(user_ / "kivo.ini"));
  EXPECT_EQ(occurrences(result.err, "kivo: the settings " + (user_ / "kivo.ini").string() +
                                        " could not be written: cannot write the file (File "
                                        "too large)\n"),
            1U)
      << result.err;
}

} // namespace
} // namespace kivo_test
