// Report naming and creation: the names worked out from a template's name and the suffix
// settings, and the report made on the engine from a real template file beside it.
#include "kivo/generation/generation_steps.h"
#include "kivo/generation_support/generation_fixture.h"

#include "host/ui/message_box_script.h"
#include "host/word/docx/check/structure_check.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "support/scoped_env.h"

#include <filesystem>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

TEST(ReportNames, ComeFromTheTemplateNameAndTheSuffix) {
  const struct {
    const char *caption;
    const char *document;
    const char *suffix;
    KivoReportNames names;
  } rows[] = {
      {"Plan.docx", "Plan.docx", "Rpt", {"PlanRpt.docx", "Plan.docx", "Plan.docx", 0}},
      {"Plan.docx", "Plan.docx", "Out", {"PlanOut.docx", "Plan.docx", "Plan.docx", 0}},
      // No suffix: in place, the previous state kept with its extension.
      {"Plan.docx", "Plan.docx", "", {"Plan.docx", "PlanPrev.docx", "PlanPrev.docx", 1}},
      // A report generated again is generated in place.
      {"PlanRpt.docx",
       "PlanRpt.docx",
       "Rpt",
       {"PlanRpt.docx", "PlanRptPrev.docx", "PlanRptPrev.docx", 1}},
      // The suffix ends a report's name in any letter case ("Excerpt" ends in "rpt"); inside a
      // name, or making up the whole name part, it makes no report.
      {"PLANRPT.docx",
       "PLANRPT.docx",
       "Rpt",
       {"PLANRPT.docx", "PLANRPTPrev.docx", "PLANRPTPrev.docx", 1}},
      {"planRpt.docx",
       "planRpt.docx",
       "RPT",
       {"planRpt.docx", "planRptPrev.docx", "planRptPrev.docx", 1}},
      {"Excerpt.docx",
       "Excerpt.docx",
       "Rpt",
       {"Excerpt.docx", "ExcerptPrev.docx", "ExcerptPrev.docx", 1}},
      {"MyRptPlan.docx",
       "MyRptPlan.docx",
       "Rpt",
       {"MyRptPlanRpt.docx", "MyRptPlan.docx", "MyRptPlan.docx", 0}},
      {"Rpt.docx", "Rpt.docx", "Rpt", {"RptRpt.docx", "Rpt.docx", "Rpt.docx", 0}},
      // The extension is the last dot's; a name without one gets the suffix at its end.
      {"Plan.v2.docx",
       "Plan.v2.docx",
       "Rpt",
       {"Plan.v2Rpt.docx", "Plan.v2.docx", "Plan.v2.docx", 0}},
      {"Plan", "Plan", "Rpt", {"PlanRpt", "Plan", "Plan", 0}},
      {".profile", ".profile", "Rpt", {".profileRpt", ".profile", ".profile", 0}},
      {"Plan", "Plan", "", {"Plan", "PlanPrev", "PlanPrev", 1}},
      // A second window's caption says more than the document's name.
      {"Plan.docx:2", "Plan.docx", "Rpt", {"PlanRpt.docx", "Plan.docx", "Plan.docx", 0}},
      {"Plan.docx:2", "Plan.docx", "", {"Plan.docx", "PlanPrev.docx", "PlanPrev.docx", 1}},
      // Names are UTF-8; upper-casing them must not split a character.
      {"Отчёт.docx", "Отчёт.docx", "Rpt", {"ОтчётRpt.docx", "Отчёт.docx", "Отчёт.docx", 0}},
  };
  for (const auto &row : rows) {
    const KivoReportNames names =
        KivoGenerationSteps::planReportNames(row.caption, row.document, row.suffix);
    EXPECT_EQ(names.reportName.str(), row.names.reportName.str()) << row.caption << row.suffix;
    EXPECT_EQ(names.templateName.str(), row.names.templateName.str()) << row.caption;
    EXPECT_EQ(names.previousName.str(), row.names.previousName.str()) << row.caption;
    EXPECT_EQ(names.keptPrevious, row.names.keptPrevious) << row.caption << row.suffix;
  }
}

TEST(ReportNames, PictureFilesAreNamedAfterTheTemplate) {
  const struct {
    const char *genSuffix;
    const char *document;
    const char *name;
  } rows[] = {
      {nullptr, "/d/PlanGen.docx", "/d/PlanGen.docx"},
      {"Gen", "/d/PlanGen.docx", "/d/Plan.docx"},
      {"gen", "/d/PLANGEN.DOCX", "/d/PLAN.docx"},
      {"Gen", "/d/Plan.docx", "/d/Plan.docx"},
  };
  for (const auto &row : rows) {
    ScopedEnv suffix("GenSuffix",
                     row.genSuffix ? std::optional<std::string>(row.genSuffix) : std::nullopt);
    EXPECT_EQ(KivoGenerationSteps::pictureDocumentName(row.document).str(), row.name)
        << row.document;
  }
}

class ReportCreation : public GenerationTest {
protected:
  // A template with a comment, saved under the name; it stays active. Answers its path.
  fs::path makeTemplateFile(const std::string &name) {
    return makeDocument(name, "Template text\rSecond paragraph\r");
  }
  // Every document this test saved passes the structural check.
  static void expectSound(const fs::path &path) {
    const std::vector<std::string> problems = host::word::docx::checkStructure(path);
    EXPECT_TRUE(problems.empty()) << path << ": " << problems.front();
  }
};

TEST_F(ReportCreation, ReportsGoWhereTheModeAndSettingsSay) {
  fs::create_directories(folder_.path() / "out");
  fs::create_directories(folder_.path() / "documents");
  engine().options.documentsFolder =
      host::com::utf16FromUtf8((folder_.path() / "documents").string());
  const struct {
    int mode;
    const char *rptSuffix;
    const char *genSuffix;
    const char *reportDir;
    const char *templateName;
    const char *reportFile;   // relative to the temporary folder
    const char *previousFile; // the previous copy of an in-place run, else null
  } rows[] = {
      {1, nullptr, nullptr, nullptr, "Plan.docx", "PlanRpt.docx", nullptr},
      {1, "Out", nullptr, nullptr, "Plan.docx", "PlanOut.docx", nullptr},
      {1, "", nullptr, nullptr, "Plan.docx", "PlanRpt.docx", nullptr},
      {1, nullptr, nullptr, nullptr, "PLANRPT.docx", "PLANRPT.docx", "PLANRPTPrev.docx"},
      {1, nullptr, nullptr, nullptr, "PlanRpt.docx", "PlanRpt.docx", "PlanRptPrev.docx"},
      {0, nullptr, nullptr, nullptr, "Plan.docx", "Plan.docx", "PlanPrev.docx"},
      {0, nullptr, "Gen", nullptr, "Plan.docx", "PlanGen.docx", nullptr},
      {0, nullptr, "Gen", nullptr, "PlanGen.docx", "PlanGen.docx", "PlanGenPrev.docx"},
      {2, nullptr, nullptr, "out", "Plan.docx", "out/PlanRpt.docx", nullptr},
      {2, nullptr, nullptr, nullptr, "Plan.docx", "documents/PlanRpt.docx", nullptr},
  };
  auto setting = [](const char *value) {
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(std::string("mode ") + std::to_string(row.mode) + " " + row.templateName);
    ScopedEnv rpt("RptSuffix", setting(row.rptSuffix));
    ScopedEnv gen("GenSuffix", setting(row.genSuffix));
    ScopedEnv dir("GeneratedRptDir", row.reportDir ? std::optional<std::string>(
                                                         (folder_.path() / row.reportDir).string())
                                                   : std::nullopt);
    const fs::path templatePath = makeTemplateFile(row.templateName);
    const std::string templateBytes = readFile(templatePath);
    const std::size_t before = documentCount();

    KivoGenerationSteps steps(row.mode);
    KivoStatus status;
    steps.activateReport(status);
    ASSERT_TRUE(status.isOk()) << status.getMessage();
    const fs::path reportPath = folder_.path() / row.reportFile;
    EXPECT_EQ(activeCaption(), reportPath.filename().string());
    EXPECT_TRUE(activeParagraphs().empty());
    EXPECT_EQ(getCustomProperty("KivoReport").str(), row.mode == 0 ? "Batch" : "Report");
    EXPECT_EQ(steps.getKeptPrevious(), row.previousFile != nullptr ? 1 : 0);
    // The template (or the previous copy that serves as it) is open beside the report.
    EXPECT_EQ(documentCount(), before + 1);
    const std::string templateCaption = row.previousFile != nullptr
                                            ? fs::path(row.previousFile).filename().string()
                                            : row.templateName;
    EXPECT_EQ(steps.getTemplateName().str(), templateCaption);
    ASSERT_NE(documentNamed(templateCaption), nullptr);
    EXPECT_EQ(paragraphs(*documentNamed(templateCaption)),
              (std::vector<std::string>{"Template text", "Second paragraph"}));

    steps.finishReport();
    EXPECT_FALSE(steps.hasReport());
    expectSound(reportPath);
    if (row.previousFile != nullptr) {
      EXPECT_TRUE(readFile(folder_.path() / row.previousFile) == templateBytes);
    } else {
      EXPECT_TRUE(readFile(templatePath) == templateBytes);
    }
    for (std::size_t n = documentCount(); n > 1; --n) {
      closeActiveDocument(0);
    }
  }
}

TEST_F(ReportCreation, TheOverwriteQuestionDecidesOverAnExistingReport) {
  const fs::path templatePath = makeTemplateFile("Plan.docx");
  const fs::path reportPath = makeDocument("PlanRpt.docx", "An older report\r");
  closeActiveDocument(0);
  const std::string oldReport = readFile(reportPath);
  const std::string templateBytes = readFile(templatePath);

  {
    // No: nothing is written and the run learns that the report was not made.
    host::ui::ScriptAnswerForMessage(kMsgDocumentAlreadyExists, 7);
    KivoGenerationSteps steps(1);
    KivoStatus status;
    steps.activateReport(status);
    EXPECT_EQ(status.getCode(), 58);
    EXPECT_NE(status.getMessage().str().find("PlanRpt.docx"), std::string::npos);
    EXPECT_FALSE(steps.hasReport());
    EXPECT_EQ(activeCaption(), "Plan.docx");
    EXPECT_EQ(activeParagraphs(), (std::vector<std::string>{"Template text", "Second paragraph"}));
    // Finishing without a report saves nothing, the template least of all.
    steps.finishReport();
    EXPECT_TRUE(readFile(reportPath) == oldReport);
    EXPECT_TRUE(readFile(templatePath) == templateBytes);
  }
  ASSERT_EQ(host::ui::ShownMessageBoxes().size(), 1U);
  EXPECT_EQ(host::ui::ShownMessageBoxes()[0].messageId,
            std::optional<host::ui::UINT>(kMsgDocumentAlreadyExists));

  // Yes: the old report gives way to the new one.
  host::ui::ScriptAnswerForMessage(kMsgDocumentAlreadyExists, 6);
  KivoGenerationSteps steps(1);
  KivoStatus status;
  steps.activateReport(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(activeCaption(), "PlanRpt.docx");
  steps.finishReport();
  EXPECT_FALSE(readFile(reportPath) == oldReport);
  expectSound(reportPath);
  EXPECT_TRUE(readFile(templatePath) == templateBytes);
}

TEST_F(ReportCreation, AReportNeverGetsTheMarkTwice) {
  // A report generated again in place already carries the mark from its first generation.
  makeTemplateFile("Plan.docx");
  addCustomProperty("KivoReport", "Report");
  saveActiveAs("PlanRpt.docx");
  KivoGenerationSteps steps(1);
  KivoStatus status;
  steps.activateReport(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(getCustomProperty("KivoReport").str(), "Report");
  EXPECT_EQ(engine().activeDocument().model().properties.custom.size(), 1U);
}

} // namespace
} // namespace kivo_test
