// The add-in's template as Word has it on either road: on the macro road Word lists "kivo.dot"
// among its loaded add-ins, on the COM road the host attaches it to a document without one. The
// add-in then tells its templates from its reports the same way on both, and no report gets a
// template it did not have.
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include "host/word/docx/docx_document.h"

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

// What generating the report says: the refusal names the report, so that a batch tells whose.
std::string refusedReport(const fs::path &report) {
  const std::string refusal =
      "The document " + report.string() + " is a generated report; generate its template instead.";
  const std::string named = report.string() + ": ";
  return "kivo: message: " + named + refusal + " [OK]\nkivo: " + named +
         "no report was written: " + refusal + "\n";
}
constexpr char kWizardRefused[] =
    "kivo: message: The Section Wizard works on Kivo templates only; this document is no "
    "template, or it is a generated report. [OK]\n";

class ProductTemplate : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    fs::copy_file(std::string(KIVO_BINARY_DIR) + "/home/kivo.dot", home_ / "kivo.dot");
    template_ = folder_.path() / "projects.docx";
    fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx", template_);
    ASSERT_EQ(run({"register"}).status, 0);
    ASSERT_EQ(run({"generate", template_.string()}).status, 0);
    report_ = folder_.path() / "projectsRpt.docx";
  }

  fs::path template_;
  fs::path report_;
};

TEST_F(ProductTemplate, AReportIsRefusedAndLeftAsItIsOnBothRoads) {
  EXPECT_TRUE(host::word::docx::openDocx(report_).document->attachedTemplate.empty());
  const std::string before = readFile(report_);
  for (const char *road : {"macro", "com"}) {
    SCOPED_TRACE(road);
    const KivoRun result = run({"generate", "--road", road, report_.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, refusedReport(report_));
    EXPECT_FALSE(fs::exists(folder_.path() / "projectsRptPrev.docx"));
    EXPECT_EQ(readFile(report_), before);
  }
}

TEST_F(ProductTemplate, TheSectionWizardOpensOnATemplateAndNotOnAReport) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const std::string closing = folder_.write("close.txt", "close\n").string();
  const Case cases[] = {
      {{"run", "SectionWizard", template_.string(), "--script", closing}, ""},
      {{"menu", "7", template_.string(), "--script", closing}, ""},
      {{"run", "SectionWizard", report_.string()}, kWizardRefused},
      {{"menu", "7", report_.string()}, kWizardRefused},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.arguments[0] + " " + test.arguments[2]);
    const KivoRun result = run(test.arguments);
    EXPECT_EQ(result.status, 0);
    // The wizard lists the domains' classes: a repository without its file says so in the log.
    EXPECT_EQ(result.err.substr(0, result.err.find("kivo: the run of ")), test.err);
  }
}

} // namespace
} // namespace kivo_test
