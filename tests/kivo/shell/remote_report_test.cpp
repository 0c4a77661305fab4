// The remote report against the word engine, the real repository server and the real XML
// generator, registered as an installation registers them: the locator's domain in any case,
// the keyword text, the login handed to the repository, a report generated for the locator's
// project with no password anywhere, the HTML road through the XML generator, and its absence.
#include "host/talq/store_builder.h"
#include "host/ui/message_box_script.h"
#include "host/win32/com_registration.h"
#include "host/win32/library_modules.h"
#include "host/win32/registry.h"
#include "host/word/docx/docx_document.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/data_source_services.h"
#include "kivo/domains/talq/talq_credentials.h"
#include "kivo/domains/talq/talq_domain.h"
#include "kivo/domains/talq/talq_session.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/settings_lookup.h"
#include "kivo/shell/entry_points.h"
#include "kivo/shell/remote_report.h"
#include "kivo/shell/template_chooser.h"
#include "kivo/shell/word_shell_fixture.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/services/marker_keywords.h"

#include <filesystem>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using host::com::HRESULT;

constexpr char kPassword[] = "s3cret-pass";

HRESULT callEntry(const char *library, const char *name) {
  std::string error;
  const host::win32::HMODULE module = host::win32::LoadLibrary(library, &error);
  EXPECT_NE(module, nullptr) << error;
  using Entry = HRESULT (*)();
  const auto entry = reinterpret_cast<Entry>(host::win32::GetProcAddress(module, name));
  return entry != nullptr ? entry() : host::com::E_FAIL;
}

// The report's text with the texts of its comments (the LINK markers with object images).
std::string documentText(const fs::path &path) {
  const auto opened = host::word::docx::openDocx(path);
  const auto &document = *opened.document;
  std::string text;
  // Without the comment marks and the other control characters of the story.
  for (const char c : host::com::utf8FromUtf16(document.rawText({0, document.length()})))
    if (static_cast<unsigned char>(c) >= 32)
      text += c;
  for (std::size_t i = 1; i <= document.commentCount(); ++i)
    text += "\n" + host::com::utf8FromUtf16(document.commentText(document.commentByIndex(i)));
  return text;
}

class RemoteReportTest : public WordShellTest {
protected:
  void SetUp() override {
    WordShellTest::SetUp();
    dataSetting_ = std::make_unique<ScopedEnv>("TALQ_DATA", (folder_.path() / "talq").string());
    registrySetting_ =
        std::make_unique<ScopedEnv>("KIVO_REGISTRY", (folder_.path() / "registry.ini").string());
    host::win32::installComClassRegistry();
    ASSERT_EQ(callEntry(KIVO_TALQ_SERVER, "DllRegisterServer"), host::com::S_OK);
    writePlan();
    installDataSourceServices();
    KivoStatus status;
    KivoTALQDomainManager::instance().createDomains(status);
    ASSERT_TRUE(status.isOk()) << status.getMessage();
    resetTemplateChooserScript();
    host::ui::ResetMessageBoxes();
  }

  void TearDown() override {
    deleteAllDomains();
    releaseTALQSession();
    forgetCredentials();
    resetTemplateChooserScript();
    (void)callEntry(KIVO_XML_GENERATOR, "DllUnregisterServer");
    EXPECT_EQ(callEntry(KIVO_TALQ_SERVER, "DllUnregisterServer"), host::com::S_OK);
    registrySetting_.reset();
    dataSetting_.reset();
    WordShellTest::TearDown();
  }

  std::string planFile() const { return (folder_.path() / "talq/Holmex/plan.talq").string(); }

  void writePlan() {
    using namespace host::talq;
    StoreBuilder store = StoreBuilder::create(planFile(), "Holmex", "Plan");
    const std::int64_t requirement = store.addType("Requirement");
    store.addAttribute(requirement, "Status", "text");
    store.addRelationship(store.containerType(), "Requirements", kNaryRelationship, requirement);
    for (const char *status : {"open", "done"}) {
      const std::int64_t id = store.addArtifact(requirement, std::string("R-") + status);
      store.setText(id, "Status", status);
      store.relate(store.container(), "Requirements", id);
    }
    store.addUser("ann", kPassword);
  }

  // A template whose OPEN takes the remote report's arguments, with a REPEAT over the
  // project's requirements.
  fs::path writeTemplate() {
    const char *repeat = "Req:Holmex:Requirement:Prj:Holmex:Project:N=Requirements:";
    const std::string master = std::string("M:") + repeat;
    const std::string each = std::string("R:") + repeat;
    makeDocument({{"Requirements "},
                  {"C:Prj:Holmex:Project:Path=", kMarkerOpen},
                  {"of the plan: "},
                  {master.c_str(), kMarkerMaster},
                  {each.c_str(), kMarkerRepeat},
                  {"["},
                  {"F:Req:Holmex:Requirement::Status:SAAA:", kMarkerDisplay},
                  {"S"},
                  {"F:Req:Holmex:Requirement::Status:SAAA:", kMarkerDisplay, 1},
                  {"]"},
                  {each.c_str(), kMarkerRepeat, 1},
                  {master.c_str(), kMarkerMaster, 1},
                  {" end."}},
                 "remote.docx");
    closeActiveDocument(0);
    return folder_.path() / "remote.docx";
  }

  std::string locator(const std::string &domain) const {
    return domain + ":Project:Path=" + planFile() + ",UserName=ann,Password=" + kPassword;
  }

  std::unique_ptr<ScopedEnv> dataSetting_;
  std::unique_ptr<ScopedEnv> registrySetting_;
};

TEST_F(RemoteReportTest, TheLocatorNamesTheDomainTheKeywordsAndTheLogin) {
  struct Case {
    const char *locator;
    bool shown;
    const char *domain;
    const char *keywords;
    bool login;
    const char *userName;
  };
  const Case cases[] = {
      {"holmex", true, "Holmex", "", false, ""},
      {"HOLMEX:Project:1|Project:2", true, "Holmex", "Project:Project", false, ""},
      {"Holmex:Nothing:1", true, "Holmex", "undefined", false, ""},
      {"Holmex:Project:x,UserName=a=b,Password=pw", true, "Holmex", "Project", true, "a=b"},
      {"Holmex:Project:x,UserName=ann", true, "Holmex", "Project", false, ""},
      {"Holmex:Project:x,username=ann,password=pw", true, "Holmex", "Project", false, ""},
      {"Nowhere:Project:x", false, "", "", false, ""},
  };
  const fs::path empty = folder_.path() / "empty.docx";
  makeDocument({{"Nothing to generate."}}, "empty.docx");
  closeActiveDocument(0);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.locator);
    resetTemplateChooserScript();
    scriptTemplateChoice(KivoString(empty.string()), kChooserGenerate);
    RemoteReportWizard(c.locator);
    const auto shown = shownTemplateChoosers();
    ASSERT_EQ(shown.size(), c.shown ? 1U : 0U);
    if (c.shown) {
      EXPECT_EQ(shown[0].first, KivoString(c.domain));
      EXPECT_EQ(shown[0].second, KivoString(c.keywords));
    }
    KivoString userName;
    KivoString password;
    EXPECT_EQ(takePendingLogin("Holmex", userName, password), c.login);
    EXPECT_EQ(userName, KivoString(c.userName));
    while (getWindowCount() > 0)
      closeActiveDocument(0);
  }
}

TEST_F(RemoteReportTest, ALocatorWithALoginGeneratesTheReportAndThePasswordIsNowhere) {
  const fs::path templatePath = writeTemplate();
  writeProfileSetting("Settings", "DebugArea", "KIVOWORD");
  // A remote report is written into the reports folder.
  writeProfileSetting("Settings", "GeneratedRptDir", KivoString(folder_.path().string()));
  scriptTemplateChoice(KivoString(templatePath.string()), kChooserGenerate);
  testing::internal::CaptureStderr();
  RemoteReportWizard(locator("HOLMEX").c_str());
  const std::string logged = testing::internal::GetCapturedStderr();

  const fs::path report = folder_.path() / "remoteRpt.docx";
  ASSERT_TRUE(fs::exists(report)) << logged << testing::PrintToString(shownTexts());
  const std::string text = documentText(report);
  EXPECT_NE(text.find("of the plan: [open][done] end."), std::string::npos) << text;
  EXPECT_EQ(text.find(kPassword), std::string::npos);
  EXPECT_EQ(logged.find(kPassword), std::string::npos);
  bool traced = false;
  for (const std::string &shown : shownTexts()) {
    EXPECT_EQ(shown.find(kPassword), std::string::npos) << shown;
    traced |= shown.rfind("LocatorStr: ", 0) == 0;
  }
  EXPECT_TRUE(traced);
  // The login went to the repository once and is no longer pending.
  KivoString userName;
  KivoString password;
  EXPECT_FALSE(takePendingLogin("Holmex", userName, password));
}

TEST_F(RemoteReportTest, WithoutTheXmlGeneratorNoRemoteReportStarts) {
  startRemoteReport();
  EXPECT_EQ(shownMessageIds(), std::vector<unsigned>{kMsgXmlGeneratorMissing});
  EXPECT_TRUE(shownTemplateChoosers().empty());
}

TEST_F(RemoteReportTest, TheXmlGeneratorGivesTheLocatorAndTakesTheHtmlReport) {
  ASSERT_EQ(callEntry(KIVO_XML_GENERATOR, "DllRegisterServer"), host::com::S_OK);
  ASSERT_TRUE(host::win32::writeRegistryValue(host::win32::HKEY_LOCAL_MACHINE,
                                              "SOFTWARE\\Corvane Software\\KivoWord", "LOCATOR",
                                              locator("Holmex")));
  const fs::path output = folder_.path() / "reports";
  fs::create_directories(output);
  writeProfileSetting("Settings", "GeneratedRptDir", KivoString(output.string()));
  const fs::path templatePath = writeTemplate();
  scriptTemplateChoice(KivoString(templatePath.string()), kChooserHtml);
  testing::internal::CaptureStderr();
  startRemoteReport();
  const std::string logged = testing::internal::GetCapturedStderr();

  ASSERT_EQ(shownTemplateChoosers().size(), 1U) << logged << testing::PrintToString(shownTexts());
  EXPECT_TRUE(fs::exists(output / "remote.htm")) << logged;
  EXPECT_NE(logged.find("XMLGen: XML report of " + (output / "remote.htm").string() +
                        " for the domain Holmex"),
            std::string::npos)
      << logged;
  EXPECT_EQ(logged.find(kPassword), std::string::npos);
  EXPECT_NE(logged.find("Password=****"), std::string::npos);
}

} // namespace
} // namespace kivo_test
