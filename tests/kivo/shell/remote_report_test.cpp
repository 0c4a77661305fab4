// The remote report against the word engine, the real repository server, the real XML generator,
// registered as an installation registers them, and the template chooser over a template folder:
// the locator's domain in any case, the keyword text (seen in the templates offered), the login
// handed to the repository, a report generated for the locator's project with no password
// anywhere, the HTML road through the XML generator, and its absence.
#include "host/talq/store_builder.h"
#include "host/ui/list_control.h"
#include "host/ui/message_box_script.h"
#include "host/ui/user.h"
#include "host/ui/window_system.h"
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
#include "kivo/shell/word_shell_fixture.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/services/marker_keywords.h"
#include "support/test_paths.h"

#include <filesystem>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using host::com::HRESULT;

// The store's user and the locator share this text, so the login works, and the tests search the
// report, the log and the boxes for it.
constexpr char kPassword[] = "s3cret-pass";

// Calls an exported function without arguments, such as DllRegisterServer, by its name. A missing
// export gives E_FAIL instead of a call through a null pointer.
HRESULT callEntry(const char *library, const char *name) {
  std::string error;
  const host::win32::HMODULE module = host::win32::LoadLibrary(library, &error);
  // An EXPECT, because an ASSERT returns without a value and cannot stand in a function that
  // returns one.
  EXPECT_NE(module, nullptr) << error;
  using Entry = HRESULT (*)();
  const auto entry = reinterpret_cast<Entry>(host::win32::GetProcAddress(module, name));
  return entry != nullptr ? entry() : host::com::E_FAIL;
}

// The report's text with the texts of its comments (the LINK markers with object images).
std::string documentText(const fs::path &path) {
  // Must stay alive to the end of the function, since document refers to the object it owns.
  const auto opened = host::word::docx::openDocx(path);
  const auto &document = *opened.document;
  // Leaving out everything below 32 also drops tabs and paragraph ends, so the runs join into one
  // line. The cast to unsigned keeps the bytes of non-ASCII characters, which would be negative
  // where char is signed.
  std::string text;
  // Without the comment marks and the other control characters of the story.
  for (const char c : host::com::utf8FromUtf16(document.rawText({0, document.length()})))
    if (static_cast<unsigned char>(c) >= 32)
      text += c;
  // Comments are numbered from 1, so the loop includes the count itself. Their texts matter
  // because a locator could leave its password in a marker.
  for (std::size_t i = 1; i <= document.commentCount(); ++i)
    text += "\n" + host::com::utf8FromUtf16(document.commentText(document.commentByIndex(i)));
  return text;
}

// The person at the chooser: a script that notes, for each chooser shown, the templates it
// offers in their order. Boxes the script does not answer take their default buttons.
class ChooserUser : public host::ui::ScriptedUser {
public:
  ChooserUser() : ScriptedUser(false) {}
  // Notes the rows before the script acts on the dialog, then leaves the answer to the scripted
  // user.
  std::optional<host::ui::UserAction> nextAction(const host::ui::Prompt &prompt) override {
    // The same dialog asks for an action several times, once for each step of the script.
    // Comparing it with last_ records its list a single time.
    if (prompt.kind == host::ui::PromptKind::Dialog && prompt.dialog != last_) {
      last_ = prompt.dialog;
      std::vector<std::string> rows;
      // The list has the id that the scripts name in their choose 1030 step.
      const host::ui::HWND list = host::ui::GetDlgItem(prompt.dialog, 1030);
      const auto count = static_cast<int>(host::ui::SendMessage(list, host::ui::LVM_GETITEMCOUNT));
      for (int row = 0; row < count; ++row)
        rows.push_back(host::ui::GetListItemText(list, row, 0));
      shown.push_back(rows);
    }
    return ScriptedUser::nextAction(prompt);
  }
  // Returns void because ASSERT_TRUE needs it; a script that cannot be read fails the test with
  // the parser's error.
  void script(const std::string &text) {
    std::string error;
    ASSERT_TRUE(addScript(text, error)) << error;
  }
  // One entry for each chooser, holding the first column of its rows from top to bottom. An empty
  // outer list means that no chooser came up.
  std::vector<std::vector<std::string>> shown;

private:
  // The dialog noted last, 0 before the first one.
  host::ui::HWND last_ = 0;
};

class RemoteReportTest : public WordShellTest {
protected:
  void SetUp() override {
    WordShellTest::SetUp();
    // The store's data folder, the one planFile() writes below. Both variables are set before the
    // registry and the repository are first used here.
    dataSetting_ = std::make_unique<ScopedEnv>("TALQ_DATA", (folder_.path() / "talq").string());
    // Registration writes to a file in the test's folder, so each test begins with its own
    // registry.
    registrySetting_ =
        std::make_unique<ScopedEnv>("KIVO_REGISTRY", (folder_.path() / "registry.ini").string());
    host::win32::installComClassRegistry();
    ASSERT_EQ(callEntry(KIVO_TALQ_SERVER, "DllRegisterServer"), host::com::S_OK);
    // The plan is written and the server registered before the domains are created, so the domain
    // manager finds both in place.
    writePlan();
    installDataSourceServices();
    KivoStatus status;
    KivoTALQDomainManager::instance().createDomains(status);
    ASSERT_TRUE(status.isOk()) << status.getMessage();
    // Drops whatever the set-up has shown, so the tests count their own boxes only.
    host::ui::ResetMessageBoxes();
    user_ = std::make_shared<ChooserUser>();
    host::ui::SetUser(user_);
    fs::create_directories(templates());
    // The chooser takes its templates from this folder, which is why saveTemplate() writes there.
    writeProfileSetting("Settings", "UserTemplatePath", KivoString(templates().string()));
  }

  // Domains, session and credentials go before the server that serves them is unregistered. The
  // result for the XML generator is ignored, since just one test registers it.
  void TearDown() override {
    deleteAllDomains();
    releaseTALQSession();
    forgetCredentials();
    host::ui::ResetUser();
    (void)callEntry(KIVO_XML_GENERATOR, "DllUnregisterServer");
    EXPECT_EQ(callEntry(KIVO_TALQ_SERVER, "DllUnregisterServer"), host::com::S_OK);
    // The variables are undone only after unregistering, which must still reach the test's own
    // registry, and before the base class cleans up.
    registrySetting_.reset();
    dataSetting_.reset();
    WordShellTest::TearDown();
  }

  // The template folder of the domain's templates.
  fs::path templates() const { return folder_.path() / "templates" / "Holmex"; }

  // Saves the active document in the domain's template folder with the title and keywords that
  // the chooser reads, and closes it.
  fs::path saveTemplate(const std::string &name, const char *title, const char *keywords) {
    // The properties are set on the open document before it is saved, so that they are in the file
    // when the chooser reads it.
    auto &properties = engine().activeDocument().model().properties.builtIn;
    properties[1] = {u"Title", host::word::property_type::String, host::com::utf16FromUtf8(title)};
    properties[4] = {u"Keywords", host::word::property_type::String,
                     host::com::utf16FromUtf8(keywords)};
    const fs::path path = templates() / name;
    const KivoStatus saved = saveActiveDocumentAs(path.string(), 0);
    EXPECT_TRUE(saved.isOk()) << saved.getMessage();
    closeActiveDocument(0);
    return path;
  }

  // Lies below the folder that TALQ_DATA names, in a subfolder with the name of the domain.
  std::string planFile() const { return (folder_.path() / "talq/Holmex/plan.talq").string(); }

  void writePlan() {
    using namespace host::talq;
    StoreBuilder store = StoreBuilder::create(planFile(), "Holmex", "Plan");
    // The type comes first, because the attribute, the relationship and the artifacts all need its
    // id.
    const std::int64_t requirement = store.addType("Requirement");
    store.addAttribute(requirement, "Status", "text");
    store.addRelationship(store.containerType(), "Requirements", kNaryRelationship, requirement);
    // Two requirements, related to the container in this order. The REPEAT follows that
    // relationship, so the report reads [open][done].
    for (const char *status : {"open", "done"}) {
      const std::int64_t id = store.addArtifact(requirement, std::string("R-") + status);
      store.setText(id, "Status", status);
      store.relate(store.container(), "Requirements", id);
    }
    // The same name and password that locator() puts into its text.
    store.addUser("ann", kPassword);
  }

  // A template whose OPEN takes the remote report's arguments, with a REPEAT over the
  // project's requirements.
  fs::path writeTemplate() {
    // Opening and closing markers carry the same text, and MASTER and REPEAT differ in their first
    // letter alone. The relationship named here is the one writePlan() creates.
    const char *repeat = "Req:Holmex:Requirement:Prj:Holmex:Project:N=Requirements:";
    const std::string master = std::string("M:") + repeat;
    const std::string each = std::string("R:") + repeat;
    // The path in the OPEN is left empty for the locator's project to fill. The S inside the
    // DISPLAY stands in for the status and is gone from the report.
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
                 "");
    // The keyword matches the Project in the locator, so the chooser offers this template for it.
    return saveTemplate("remote.docx", "Remote plan", "Project");
  }

  // The domain is a parameter so that a test can write it in another case, while the path keeps
  // the folder's own spelling. HOLMEX gives HOLMEX:Project:Path= followed by the plan file, the
  // user and the password.
  std::string locator(const std::string &domain) const {
    return domain + ":Project:Path=" + planFile() + ",UserName=ann,Password=" + kPassword;
  }

  // Held by pointer so that TearDown can undo them at a chosen point, before the base class does
  // its part.
  std::unique_ptr<ScopedEnv> dataSetting_;
  std::unique_ptr<ScopedEnv> registrySetting_;
  // Shared with the window system, so that the test can still read the choosers shown and the
  // script's failures after the run.
  std::shared_ptr<ChooserUser> user_;
};

TEST_F(RemoteReportTest, TheLocatorNamesTheDomainTheKeywordsAndTheLogin) {
  using Rows = std::vector<std::string>;
  // What one locator must lead to: whether the chooser appears, what it offers, and the login left
  // pending for the repository.
  struct Case {
    const char *locator;
    bool shown;
    // The templates offered: the keyword text decides which, and in what order.
    Rows offered;
    bool login;
    const char *userName;
  };
  // Project puts the template with that keyword ahead of the one without keywords; Nothing leaves
  // just the latter. A login needs both names in this exact spelling, so UserName alone or
  // lower-case names give none. The name ends at the first equals sign: UserName=a=b gives a=b. An
  // unknown domain shows no chooser.
  const Case cases[] = {
      {"holmex", true, {"Any"}, false, ""},
      {"HOLMEX:Project:1|Project:2", true, {"Projects", "Any"}, false, ""},
      {"Holmex:Nothing:1", true, {"Any"}, false, ""},
      {"Holmex:Project:x,UserName=a=b,Password=pw", true, {"Projects", "Any"}, true, "a=b"},
      {"Holmex:Project:x,UserName=ann", true, {"Projects", "Any"}, false, ""},
      {"Holmex:Project:x,username=ann,password=pw", true, {"Projects", "Any"}, false, ""},
      {"Nowhere:Project:x", false, {}, false, ""},
  };
  // Neither template has markers, so choosing one generates nothing and the pending login is not
  // used up by a report.
  makeDocument({{"Nothing to generate."}}, "");
  saveTemplate("any.docx", "Any", "");
  makeDocument({{"Nothing to generate either."}}, "");
  saveTemplate("projects.docx", "Projects", "Project");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.locator);
    user_->shown.clear();
    // Any is picked because it is offered in every case that shows the chooser. The unknown domain
    // gets no script, as its steps would be left over for the next case.
    if (c.shown)
      user_->script("choose 1030 \"Any\"\nclick 1");
    RemoteReportWizard(c.locator);
    // An ASSERT, because the next check reads the first entry.
    ASSERT_EQ(user_->shown.size(), c.shown ? 1U : 0U);
    if (c.shown) {
      EXPECT_EQ(user_->shown[0], c.offered);
    }
    KivoString userName;
    KivoString password;
    // Asked for under the domain's own spelling, whatever case the locator used. The case after
    // a=b expects no login, so this one must not linger.
    EXPECT_EQ(takePendingLogin("Holmex", userName, password), c.login);
    EXPECT_EQ(userName, KivoString(c.userName));
    // Closes all that the case left open, so the next one starts without documents.
    while (getWindowCount() > 0)
      closeActiveDocument(0);
  }
}

TEST_F(RemoteReportTest, ALocatorWithALoginGeneratesTheReportAndThePasswordIsNowhere) {
  writeTemplate();
  // With this area on, the traces come up as message boxes, which is why the script below starts
  // with two OK answers.
  writeProfileSetting("Settings", "DebugArea", "KIVOWORD");
  // A remote report is written into the reports folder.
  writeProfileSetting("Settings", "GeneratedRptDir", KivoString(folder_.path().string()));
  // The traces of the locator and the keywords come first.
  user_->script("answer OK\nanswer OK\nchoose 1030 \"Remote plan\"\nclick 1");
  // The capture encloses just the wizard, so the log searched for the password holds the output of
  // this one run.
  testing::internal::CaptureStderr();
  // The domain is in capitals here although the store's folder is Holmex, so the whole report
  // depends on the name being matched in any case.
  RemoteReportWizard(locator("HOLMEX").c_str());
  const std::string logged = testing::internal::GetCapturedStderr();

  const fs::path report = folder_.path() / "remoteRpt.docx";
  ASSERT_TRUE(fs::exists(report)) << logged << testing::PrintToString(shownTexts())
                                  << testing::PrintToString(user_->failures());
  const std::string text = documentText(report);
  // Shows that the template's fixed text, the REPEAT over both requirements and the replaced S
  // came together in order.
  EXPECT_NE(text.find("of the plan: [open][done] end."), std::string::npos) << text;
  EXPECT_EQ(text.find(kPassword), std::string::npos);
  EXPECT_EQ(logged.find(kPassword), std::string::npos);
  // The search of the boxes proves something only if the locator was really traced, so at least
  // one box must begin with LocatorStr.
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
  // SetUp registers the repository server but not the XML generator, so this is the state of an
  // installation without it.
  EXPECT_EQ(shownMessageIds(), std::vector<unsigned>{kMsgXmlGeneratorMissing});
  EXPECT_TRUE(user_->shown.empty());
}

TEST_F(RemoteReportTest, TheXmlGeneratorGivesTheLocatorAndTakesTheHtmlReport) {
  ASSERT_EQ(callEntry(KIVO_XML_GENERATOR, "DllRegisterServer"), host::com::S_OK);
  // startRemoteReport() takes no argument, so the locator reaches it by way of this registry
  // value.
  ASSERT_TRUE(host::win32::writeRegistryValue(host::win32::HKEY_LOCAL_MACHINE,
                                              "SOFTWARE\\Corvane Software\\KivoWord", "LOCATOR",
                                              locator("Holmex")));
  // A folder of its own, made beforehand, so that the report cannot be mistaken for another file
  // of the test.
  const fs::path output = folder_.path() / "reports";
  fs::create_directories(output);
  writeProfileSetting("Settings", "GeneratedRptDir", KivoString(output.string()));
  writeTemplate();
  // The script begins at the chooser, since DebugArea is not set here and no trace boxes come
  // first.
  user_->script("choose 1030 \"Remote plan\"\ntick 1723\nclick 1");
  testing::internal::CaptureStderr();
  startRemoteReport();
  const std::string logged = testing::internal::GetCapturedStderr();

  ASSERT_EQ(user_->shown.size(), 1U) << logged << testing::PrintToString(shownTexts());
  // The report takes the template's name with another extension: remote.docx becomes remote.htm.
  EXPECT_TRUE(fs::exists(output / "remote.htm")) << logged;
  EXPECT_NE(logged.find("XMLGen: XML report of " + (output / "remote.htm").string() +
                        " for the domain Holmex"),
            std::string::npos)
      << logged;
  EXPECT_EQ(logged.find(kPassword), std::string::npos);
  // The masked form must be there as well, which shows that the locator was logged and its
  // password replaced, not that the line was missing.
  EXPECT_NE(logged.find("Password=****"), std::string::npos);
}

} // namespace
} // namespace kivo_test
