// The About dialog over a home folder of its own: the component rows in the order of the four
// searches with each file's version, the build number of the add-in library, the product version
// from the version-information server registered through the registry (or unknown when it is
// missing or fails), the shared-services button, and the splash window.
#include "host/com/class_factory.h"
#include "host/com/class_registry.h"
#include "host/components/interfaces/version_info.h"
#include "host/ui/list_control.h"
#include "host/ui/message_box_script.h"
#include "host/ui/window_system.h"
#include "host/win32/com_registration.h"
#include "host/win32/library_modules.h"
#include "kivo/edit/about_dialog.h"
#include "kivo/edit/edit_fixture.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

#include <filesystem>
#include <fstream>

namespace kivo_test {
namespace {

using namespace host::ui;
using namespace host::com;
using host::components::CLSID_VersionInfo;
using host::components::IVersionInfo;
namespace fs = std::filesystem;

// What the dialog showed, copied into plain strings while it was open, so that tests can compare
// it after DoModal has returned and the controls are gone.
struct Shown {
  std::string version;
  std::string build;
  std::vector<std::pair<std::string, std::string>> rows;
  std::vector<std::string> headings;
};

// The scripted user, who reads the dialog when it first opens.
class ReadingUser : public RecordingUser {
public:
  // The modal loop asks the user for the next action while the dialog is open, which is the moment
  // its controls can be read. The scripted action still comes from the base class.
  std::optional<UserAction> nextAction(const Prompt &prompt) override {
    // Message boxes are prompts of another kind and are passed over. Once shown is filled, later
    // prompts do not overwrite it; runDialog empties it for the next dialog.
    if (prompt.kind == PromptKind::Dialog && !shown) {
      Shown look;
      look.version = GetWindowTextString(GetDlgItem(prompt.dialog, 1724));
      look.build = GetWindowTextString(GetDlgItem(prompt.dialog, 1730));
      HWND list = GetDlgItem(prompt.dialog, 1728);
      const auto count = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT));
      for (int row = 0; row < count; ++row)
        look.rows.emplace_back(GetListItemText(list, row, 0), GetListItemText(list, row, 1));
      for (int column = 0; column < 2; ++column) {
        // LVM_GETCOLUMN writes into the caller's buffer, so mask, pointer and size have to be set
        // before the message is sent. The zeroed buffer gives an empty heading if nothing is
        // written.
        char text[64] = {};
        LVCOLUMN record;
        record.mask = LVCF_TEXT;
        record.pszText = text;
        record.cchTextMax = sizeof text;
        SendMessage(list, LVM_GETCOLUMN, static_cast<WPARAM>(column),
                    reinterpret_cast<LPARAM>(&record));
        look.headings.emplace_back(text);
      }
      shown = look;
    }
    return RecordingUser::nextAction(prompt);
  }
  std::optional<Shown> shown;
};

// A version component of the test's own, answering with a fixed result.
template <HRESULT Result, const char16_t *Text>
class FixedVersion : public ComObject<IVersionInfo> {
public:
  // Result and Text are template arguments, so each answer is a type of its own that a class
  // factory can create without arguments. With a failing Result the text is not handed out:
  // FixedVersion<E_FAIL, kNine> gives a null string.
  HRESULT GetVersion(BSTR, BSTR *version) override {
    *version = SUCCEEDED(Result) ? SysAllocString(Text) : nullptr;
    return Result;
  }
  // The IDispatch part has to be defined for the class to be created, but it answers E_NOTIMPL: a
  // caller gets the version through GetVersion alone.
  HRESULT GetTypeInfoCount(UINT *) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *,
                 UINT *) override {
    return E_NOTIMPL;
  }
};

// An object of the class that lacks the interface.
class NoVersion : public ComObject<IUnknown> {};

// Named arrays with static storage, because a string literal cannot be a template argument.
constexpr char16_t kNine[] = u"9.9";
constexpr char16_t kUnknown[] = u"<Unknown>";

class AboutDialogTest : public EditTest {
protected:
  // Lays out a home folder, its domains folder and a lib folder beside it, then points the
  // settings at them. The files differ in case, kind and version so that a row tells which file it
  // came from.
  void SetUp() override {
    EditTest::SetUp();
    // One object behind two pointers: user_ is the fixture's view of it, and reading_ gives access
    // to what it read.
    user_ = reading_ = std::make_shared<ReadingUser>();
    SetUser(user_);
    host::win32::installComClassRegistry();
    home_ = folder_.path() / "home";
    fs::create_directories(home_ / "domains");
    fs::create_directories(folder_.path() / "lib");
    // The upper-case name and extension show that the search ignores case and that rows are in
    // lower case: this one is listed as "alpha.so".
    fs::copy_file(KIVO_VERSIONED_OLD, home_ / "Alpha.SO");
    // Has the right extension but is no library, so it is listed with an empty version.
    std::ofstream(home_ / "notes.so") << "no library";
    fs::copy_file(KIVO_VERSIONED_NEW, home_ / "zeta.so");
    std::ofstream(home_ / "readme.txt") << "not listed";
    fs::copy_file(KIVO_VERSIONED_NEW, home_ / "domains" / "Beta.so");
    fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/home/domains/kivo.rsc",
                  home_ / "domains" / "kivo.rsc");
    fs::copy_file(KIVO_VERSIONED_OLD, folder_.path() / "lib" / "libkivoword.so");
    homeSetting_ = std::make_unique<ScopedEnv>("KIVO_HOME", home_.string());
    // Held unset, so that a value from the surrounding environment cannot add rows.
    resourceSetting_ = std::make_unique<ScopedEnv>("KIVO_RESOURCE", std::nullopt);
  }
  void TearDown() override {
    // Still set when a test stopped before revoking its class, which would otherwise go on serving
    // later tests in this process.
    if (registration_ != 0)
      (void)CoRevokeClassObject(registration_);
    // The installed handlers can capture a test's local variables by reference, so they must not
    // outlive the test.
    installSharedServicesAbout({});
    EditTest::TearDown();
  }
  // The script has to end by closing the dialog with button 1, whose number DoModal returns.
  Shown runDialog(const std::string &actions = "click 1") {
    script(actions);
    KivoAboutDialog dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_TRUE(reading_->shown.has_value());
    Shown shown = reading_->shown.value_or(Shown());
    // Emptied so that a second dialog in the same test is read again and does not repeat the first
    // one's values.
    reading_->shown.reset();
    return shown;
  }
  // Registers a class object for the version component's class, so that the dialog creates a T in
  // its place. The cookie goes into registration_, which the test or TearDown has to revoke.
  template <class T> void serveVersionClass() {
    ComPtr<IClassFactory> factory = makeComObject<ClassFactory<T>>();
    ASSERT_EQ(CoRegisterClassObject(CLSID_VersionInfo, factory.get(), CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &registration_),
              S_OK);
  }
  // Calls an exported function of the server library by its name. A name the library does not
  // export gives E_FAIL.
  static HRESULT serverEntry(const char *name) {
    std::string error;
    host::win32::HMODULE server = host::win32::LoadLibrary(KIVO_VERSION_SERVER, &error);
    EXPECT_NE(server, nullptr) << error;
    auto entry = reinterpret_cast<HRESULT (*)()>(host::win32::GetProcAddress(server, name));
    return entry != nullptr ? entry() : E_FAIL;
  }

  std::shared_ptr<ReadingUser> reading_;
  fs::path home_;
  std::unique_ptr<ScopedEnv> homeSetting_;
  std::unique_ptr<ScopedEnv> resourceSetting_;
  DWORD registration_ = 0;
};

TEST_F(AboutDialogTest, ListsTheComponentsOfTheFourSearchesInOrderWithTheirVersions) {
  const Shown shown = runDialog();
  EXPECT_EQ(user_->captions, std::vector<std::string>{"About Kivo"});
  EXPECT_EQ(shown.headings, (std::vector<std::string>{"Component", "Version"}));
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"alpha.so", "2.1.0.7"}, {"notes.so", ""}, {"zeta.so", "3.0.0.12"},
      {"beta.so", "3.0.0.12"}, {"kivo.rsc", ""},
  };
  // The rows are not sorted as a whole: "beta.so" follows "zeta.so" because the domains folder is
  // searched after the home folder.
  EXPECT_EQ(shown.rows, rows);
  EXPECT_EQ(shown.build, "Build 7");
  EXPECT_TRUE(ShownMessageBoxes().empty());

  // A resource folder of its own comes last.
  fs::create_directories(folder_.path() / "resources");
  std::ofstream(folder_.path() / "resources" / "Extra.RSC") << "[strings]\n";
  // Set after the first dialog has closed, so the new row also shows that the setting is read
  // again for the next one.
  ScopedEnv resources("KIVO_RESOURCE", (folder_.path() / "resources").string());
  EXPECT_EQ(runDialog().rows.back(), (std::pair<std::string, std::string>{"extra.rsc", ""}));
}

TEST_F(AboutDialogTest, TheProductVersionComesFromTheRegisteredVersionServer) {
  ASSERT_EQ(serverEntry("DllRegisterServer"), S_OK);
  EXPECT_EQ(runDialog().version, "Version " KIVO_TEST_PROJECT_VERSION);
  ASSERT_EQ(serverEntry("DllUnregisterServer"), S_OK);
  // Without its registration the component is missing; the dialog opens all the same.
  EXPECT_EQ(runDialog().version, "Version <Unknown>");
}

// The rows differ in where the version is lost: the component answers "<Unknown>" itself, its call
// fails, or it lacks the interface. The first row shows that a working component gets through.
TEST_F(AboutDialogTest, AFailingVersionComponentLeavesTheVersionUnknown) {
  struct Row {
    const char *name;
    // A pointer to a member function, as each row needs its own instantiation of
    // serveVersionClass.
    void (AboutDialogTest::*serve)();
    const char *version;
  };
  const Row rows[] = {
      {"a version", &AboutDialogTest::serveVersionClass<FixedVersion<S_OK, kNine>>, "Version 9.9"},
      {"unknown", &AboutDialogTest::serveVersionClass<FixedVersion<S_OK, kUnknown>>,
       "Version <Unknown>"},
      {"a failing call", &AboutDialogTest::serveVersionClass<FixedVersion<E_FAIL, kNine>>,
       "Version <Unknown>"},
      {"no such interface", &AboutDialogTest::serveVersionClass<NoVersion>, "Version <Unknown>"},
  };
  for (const Row &row : rows) {
    (this->*row.serve)();
    EXPECT_EQ(runDialog().version, row.version) << row.name;
    ASSERT_EQ(CoRevokeClassObject(registration_), S_OK);
    // The cookie is used up; zero keeps TearDown from revoking it a second time.
    registration_ = 0;
  }
}

TEST_F(AboutDialogTest, TheServicesButtonShowsTheSharedAboutBoxOrSaysWhyNot) {
  // Nothing installed: the failure message.
  (void)runDialog("click 1015\nanswer OK\nclick 1");
  std::vector<ShownMessageBox> boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0].messageId, 57600U);

  int shown = 0;
  std::vector<HRESULT> displayed;
  // The first handler shows the box and the second receives the COM error it raises. The first
  // click succeeds and the second raises E_ACCESSDENIED, yet the dialog stays open for the closing
  // click.
  installSharedServicesAbout({[&] {
                                if (++shown == 2)
                                  raiseComError(E_ACCESSDENIED);
                              },
                              [&](const ComError &error) { displayed.push_back(error.Error()); }});
  // Drops the failure message of the first half, so that the last check covers just the second
  // half.
  ResetMessageBoxes();
  SetUser(user_ = reading_ = std::make_shared<ReadingUser>());
  (void)runDialog("click 1015\nclick 1015\nclick 1");
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(displayed, std::vector<HRESULT>{E_ACCESSDENIED});
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(AboutDialogTest, TheSplashWindowTakesItsPicturesSizeCentredUntilItIsClosed) {
  showSplashWindow();
  HWND splash = FindWindow(WC_DIALOG, "Kivo");
  ASSERT_NE(splash, 0U);
  EXPECT_TRUE(IsWindowVisible(splash));
  const RECT rect = GetWindowRect(splash);
  EXPECT_EQ(rect.width(), 400);
  EXPECT_EQ(rect.height(), 240);
  EXPECT_EQ(rect.left, (SCREEN_WIDTH - 400) / 2);
  EXPECT_EQ(rect.top, (SCREEN_HEIGHT - 240) / 2);
  closeSplashWindow();
  // Closing has to destroy the window, not just hide it.
  EXPECT_FALSE(IsWindow(splash));
  // Closing once more with no splash window open has to do nothing.
  closeSplashWindow();
}

} // namespace
} // namespace kivo_test
