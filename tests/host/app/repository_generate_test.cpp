// `kivo generate` over a repository domain: the real host program registers the repository
// server it ships, start-up makes one domain per data-source type, and a template that OPENs
// the sample repository's project and REPEATs over its open requirements gives a report with
// their text, number and date values and pictures.
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_document.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class RepositoryGenerate : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    fs::copy_file(std::string(KIVO_BINARY_DIR) + "/examples/talq/Holmex/sample.talq",
                  folder_.path() / "sample.talq");
    template_ = copyFixture("talq/requirements.docx", "requirements.docx");
  }

  KivoRun generate(const std::map<std::string, std::string> &settings = {}) {
    std::map<std::string, std::string> all = settings;
    all["KIVO_TEST_ROOT"] = folder_.path().string();
    all["TALQ_DATA"] = (folder_.path() / "talq").string();
    return run({"generate", template_.string()}, all);
  }

  Lines text(const fs::path &report) {
    const KivoRun result = run({"open", report.string(), "--text"});
    EXPECT_EQ(result.status, 0) << result.err;
    Lines lines;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);)
      if (!line.empty())
        lines.push_back(line);
    return lines;
  }

  fs::path template_;
};

TEST_F(RepositoryGenerate, TheOpenRequirementsOfTheSampleProjectWithTheirValuesAndPictures) {
  const KivoRun result = generate();
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  const fs::path report = folder_.path() / "requirementsRpt.docx";
  EXPECT_EQ(result.out, report.string() + "\n");
  EXPECT_TRUE(host::word::docx::checkStructure(report).empty());
  EXPECT_EQ(
      text(report),
      (Lines{"Open requirements of the sample project:",
             "Status open, priority 1.000000, due 3/31/2026 12:00:00 PM, picture .",
             "Status open, priority 3.000000, due 6/30/2026 5:00:00 PM, picture .", "The end."}));
  const auto opened = host::word::docx::openDocx(report);
  EXPECT_EQ(opened.document->pictureCount(), 2u);
  // The repository server was registered as an installation registers it.
  std::ifstream registry(registry_);
  std::stringstream written;
  written << registry.rdbuf();
  EXPECT_NE(written.str().find("TALQCore.Session"), std::string::npos);
}

} // namespace
} // namespace kivo_test
