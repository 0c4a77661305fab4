// Which documents belong to the system: by attached template, loaded add-in, report property
// and report name, on documents saved to real files.
#include "kivo/word/services/template_checks.h"
#include "support/test_paths.h"

#include "host/win32/string_resources.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/automation/word_facade_fixture.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace kivo_test {
namespace {

using namespace host::word::automation;

// The shipped resource library names the report property and the suffix setting.
class TemplateChecksTest : public WordFacadeTest {
protected:
  void SetUp() override {
    WordFacadeTest::SetUp();
    std::string error;
    library_ = host::win32::LoadResourceLibrary(
        std::string(KIVO_SOURCE_DIR) + "/home/domains/kivo.rsc", &error);
    ASSERT_NE(library_, nullptr) << error;
    host::win32::SetResourceHandle(library_);
  }
  void TearDown() override {
    // The handle is withdrawn before the library behind it is freed; the other way round it would
    // for a moment name a library that is gone.
    host::win32::SetResourceHandle(nullptr);
    host::win32::FreeResourceLibrary(library_);
    WordFacadeTest::TearDown();
  }
  // Acts on whichever document is active, so a test that adds a document has to attach again. Only
  // the name is set; the tests create no file at these paths.
  static void attach(const char *templateName) {
    Variant name(Bstr::fromUtf8(templateName));
    wordCall(wordGet(wordApplication, &Application::get_ActiveDocument),
             &Document::put_AttachedTemplate, name.get());
  }
  static void loadAddIn(const char *fileName) {
    host::com::Variant installed(true);
    reloadWordAddIn(fileName, installed);
  }
  // The active document saved, so that its window shows the name.
  void saveAs(const std::string &name) {
    // An assertion in a helper ends only the helper: after a failed save the calling test goes on,
    // with the failure recorded.
    ASSERT_TRUE(saveActiveDocumentAs((folder_.path() / name).string(), 0).isOk());
  }
  void setReportSuffix(const std::string &suffix) {
    folder_.write("registry.ini", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\CORVANE SOFTWARE\\KIVOWORD]\n"
                                  "RptSuffix=sz:" +
                                      suffix + "\n");
  }

  host::win32::HINSTANCE library_ = nullptr;
  // Must stay ahead of registry_, whose initialiser takes the path of this folder: members are
  // built in the order they are declared.
  TempDir folder_;
  ScopedEnv registry_{"KIVO_REGISTRY", (folder_.path() / "registry.ini").string()};
};

TEST_F(TemplateChecksTest, AttachedTemplateIsComparedByFileNameIgnoringCase) {
  struct Case {
    const char *attached;
    bool kivo;
    bool companion;
  };
  // Only the part after the last slash or backslash counts, so a folder called kivo.dot does not
  // help Normal.dotm. That part has to match whole: mykivo.dot and kivo.dotx both fail. A
  // companion such as zudera.dot also counts as a kivo template, while kivo.dot is no companion.
  for (Case row : {Case{"kivo.dot", true, false}, Case{"/opt/templates/KIVO.DOT", true, false},
                   Case{"C:\\Office\\Templates\\Kivo.Dot", true, false},
                   Case{"/templates/zudera.dot", true, true}, Case{"PlexDeck.DOT", true, true},
                   Case{"/kivo.dot/Normal.dotm", false, false}, Case{"mykivo.dot", false, false},
                   Case{"kivo.dotx", false, false}}) {
    attach(row.attached);
    EXPECT_EQ(usesKivoTemplate(), row.kivo) << row.attached;
    EXPECT_EQ(usesCompanionTemplate(), row.companion) << row.attached;
  }
  attach("/opt/templates/KIVO.DOT");
  EXPECT_EQ(attachedTemplateName().str(), "KIVO.DOT");
}

TEST_F(TemplateChecksTest, LoadedAddInsCountLikeTheAttachedTemplate) {
  attach("Normal.dotm");
  EXPECT_FALSE(usesKivoTemplate());
  loadAddIn("/home/user/startup/Zudera.dot");
  EXPECT_TRUE(usesCompanionTemplate());
  EXPECT_TRUE(usesKivoTemplate());

  addNewDocument();
  attach("Normal.dotm");
  // Loaded by its full path, the add-in is unloaded by its bare file name. With Normal.dotm
  // attached, only the add-ins can decide the answers that follow.
  host::com::Variant installed;
  (void)unloadWordAddIn("Zudera.dot", installed);
  EXPECT_FALSE(usesKivoTemplate());
  loadAddIn("/home/user/startup/KIVO.dot");
  EXPECT_TRUE(usesKivoTemplate());
  EXPECT_FALSE(usesCompanionTemplate());
}

TEST_F(TemplateChecksTest, ReportsAreToldByTheEndOfTheirNamePart) {
  attach("kivo.dot");
  struct Case {
    const char *suffix;
    const char *name;
    bool report;
  };
  // Plan.Rpt.docx is no report, so the name part cannot run up to the last dot: Plan.Rpt would end
  // in Rpt. Rp.docx is shorter than the suffix, and Planrpt.docx shows that case matters here,
  // unlike in template names. The suffix Report replaces Rpt rather than joining it.
  for (Case row :
       {Case{"", "PlanRpt.docx", true}, Case{"", "PlanRpt", true}, Case{"", "RptPlan.docx", false},
        Case{"", "PlRptan.docx", false}, Case{"", "Plan.Rpt.docx", false},
        Case{"", "RptPlanRpt.docx", true}, Case{"", "Rp.docx", false},
        Case{"", "Planrpt.docx", false}, Case{"Report", "PlanReport.docx", true},
        Case{"Report", "PlanRpt.docx", false}}) {
    setReportSuffix(row.suffix);
    // Each pass saves the same document under a new name, so the template attached once serves all
    // rows.
    saveAs(row.name);
    EXPECT_EQ(isGeneratedReport(), row.report) << row.suffix << " " << row.name;
  }
}

TEST_F(TemplateChecksTest, ReportPropertyMarksAReportWhateverItsName) {
  attach("kivo.dot");
  saveAs("Plan.docx");
  EXPECT_FALSE(isGeneratedReport());
  addCustomProperty("KivoReport", "Batch");
  EXPECT_FALSE(isGeneratedReport()) << "only the report value counts";

  addNewDocument();
  attach("kivo.dot");
  saveAs("Summary.docx");
  addCustomProperty("KivoReport", "Report");
  EXPECT_TRUE(isGeneratedReport());
  // The property and the name stay as they were; swapping the template alone ends the report.
  attach("Normal.dotm");
  EXPECT_FALSE(isGeneratedReport()) << "not a document of the system's templates";
}

} // namespace
} // namespace kivo_test
