// The warnings a run wrote only to the add-in's log reach the person: a comma-separated file
// without its "#FIELD_DELIMITER ," line gives a report full of "<FIELD INDEX OUT OF RANGE>", and
// the run says so on standard error.
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

TEST_F(KivoProgramTest, TheWarningsARunLoggedAreCountedWithTheLogsPathAndTheFirstFew) {
  const fs::path templatePath = folder_.path() / "records_report.docx";
  fs::copy_file(fs::path(KIVO_SOURCE_DIR) / "bench/generate_report/records_report.docx",
                templatePath);
  std::ofstream(folder_.path() / "records.csv") << "1,oak,3.00\n2,elm,4.50\n3,fir,1.25\n";
  // An earlier run's warnings in the log are not this run's.
  fs::create_directories(user_ / "logs");
  std::ofstream(user_ / "logs/kivo.log") << "*** Warning: from an earlier run\n";
  const KivoRun generated = run({"generate", templatePath.string()});
  EXPECT_EQ(generated.status, 0) << generated.err;
  // The file's one warning stands for the fields every record lacks.
  const std::string named = "  " + templatePath.string() + ": ";
  EXPECT_EQ(generated.err, "kivo: the run of " + templatePath.string() +
                               " wrote 1 warning or message to the log " +
                               (user_ / "logs/kivo.log").string() + ":\n" + named +
                               "*** Warning: The file " +
                               (folder_.path() / "records.csv").string() +
                               " names no field delimiter, so its records are split at blanks, yet "
                               "its first record holds \",\": if that separates its fields, make "
                               "\"#FIELD_DELIMITER ,\" the first line of the file.\n");
  // With the header line the run is clean and says nothing more.
  std::ofstream(folder_.path() / "records.csv") << "#FIELD_DELIMITER ,\n1,oak,3.00\n";
  const KivoRun clean = run({"generate", templatePath.string()});
  EXPECT_EQ(clean.status, 0) << clean.err;
  EXPECT_EQ(clean.err.find(" to the log "), std::string::npos) << clean.err;
}

} // namespace
} // namespace kivo_test
