// The Options dialog with the scripted user over the real settings file: what it shows of the
// stored settings, what OK writes back, the folder list's buttons, the documents folder found
// in Word's settings, and the checks that keep the dialog open.
#include "host/ui/common_controls.h"
#include "host/ui/list_control.h"
#include "host/ui/message_box_script.h"
#include "host/ui/pickers.h"
#include "host/ui/window_system.h"
#include "host/win32/registry.h"
#include "kivo/edit/edit_fixture.h"
#include "kivo/edit/options_dialog.h"
#include "kivo/foundation/options_settings.h"
#include "kivo/foundation/settings_lookup.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace kivo_test {
namespace {

using namespace host::ui;
namespace fs = std::filesystem;
namespace win32 = host::win32;

// What the dialog shows at one moment.
struct Look {
  // Index of the selected tab: the tests meet 0 for the folders page and 1 for the general page.
  int tab = -1;
  bool foldersShown = false;
  std::vector<std::string> rows;
  // Row index of the selected folder, or -1 when no row is selected.
  int selected = -1;
  std::string documents;
  std::string generationSuffix;
  std::string reportSuffix;
  // Kept as text, so a test sees exactly what the edit control accepted.
  std::string level;
  bool indent = false;
  bool paragraphMark = false;
};

// Searches depth first through all levels, because GetDlgItem finds direct children only and a
// control may sit on a page inside the dialog. A child's own id is tested before its children, and
// 0 means that no window has the id.
HWND descendant(HWND window, int id) {
  for (HWND child : GetChildren(window)) {
    if (GetDlgCtrlID(child) == id)
      return child;
    if (HWND found = descendant(child, id))
      return found;
  }
  return 0;
}

// Reads every value from the live controls by message, whichever tab is in front; only
// foldersShown depends on visibility. The snapshot therefore holds edits that OK has not stored
// yet.
Look lookAt(HWND dialog) {
  Look look;
  look.tab = static_cast<int>(SendMessage(descendant(dialog, 1800), TCM_GETCURSEL));
  HWND list = descendant(dialog, 1803);
  look.foldersShown = IsWindowVisible(list);
  const auto count = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT));
  for (int row = 0; row < count; ++row)
    look.rows.push_back(GetListItemText(list, row, 0));
  // Starting from -1 makes the search include row 0; the answer is again -1 if nothing is
  // selected.
  look.selected =
      static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  look.documents = GetWindowTextString(descendant(dialog, 1839));
  look.generationSuffix = GetWindowTextString(descendant(dialog, 1835));
  look.reportSuffix = GetWindowTextString(descendant(dialog, 1836));
  look.level = GetWindowTextString(descendant(dialog, 1838));
  look.indent = SendMessage(descendant(dialog, 1831), BM_GETCHECK) == BST_CHECKED;
  look.paragraphMark = SendMessage(descendant(dialog, 1832), BM_GETCHECK) == BST_CHECKED;
  return look;
}

// The scripted user, who looks at the dialog before each of its actions.
class LookingUser : public RecordingUser {
public:
  // The look is taken before the action is fetched, so looks[n] shows the dialog after n dialog
  // actions, and the effect of the last action is never recorded. Prompts of another kind, such as
  // a message box, add no look, so their answers must be left out when counting an index.
  std::optional<UserAction> nextAction(const Prompt &prompt) override {
    if (prompt.kind == PromptKind::Dialog)
      looks.push_back(lookAt(prompt.dialog));
    return RecordingUser::nextAction(prompt);
  }
  std::vector<Look> looks;
};

// Holds three forms that OK does not write back as they are: the doubled ";", the closing ";" and
// the lower-case "true". A file still equal to this text was therefore not rewritten by OK.
constexpr const char *kAllSettings = "[Settings]\n"
                                     "GeneratedRptDir=/srv/reports\n"
                                     "UserTemplatePath=/t/one;;/t/two;/t/three;\n"
                                     "RecursionIndent=TRUE\n"
                                     "ParaMarkerAfterRepeat=true\n"
                                     "GenSuffix=Gen\n"
                                     "RptSuffix=Out\n"
                                     "MaxRecursionLevel=3\n";

// Each test starts without a settings file and without the Word registry values used here, then
// writes what it needs, gives the script and runs the dialog. The script must come before
// runDialog, which returns only once the dialog has closed.
class OptionsDialogTest : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    ResetPickers();
    // Both pointers share one object: user_ is what the base fixture knows, looking_ gives access
    // to the looks.
    user_ = looking_ = std::make_shared<LookingUser>();
    SetUser(user_);
    settings_ = fs::path(settingsFolder().str()) / "kivo.ini";
    fs::create_directories(settings_.parent_path());
    // A file that does not exist is no error here.
    fs::remove(settings_);
    forgetWordSettings();
  }
  void TearDown() override {
    forgetWordSettings();
    EditTest::TearDown();
  }
  // Replaces the whole file. The temporary stream is closed at the end of the statement, so the
  // text is complete on disk before the dialog opens.
  void writeSettings(const std::string &text) { std::ofstream(settings_) << text; }
  std::string storedSettings() const { return readFile(settings_); }
  int runDialog() {
    KivoOptionsDialog dialog(nullptr);
    return dialog.DoModal();
  }
  // A key that begins with "Word." goes under HKEY_CLASSES_ROOT, any other under
  // HKEY_CURRENT_USER. A null name sets the key's default value. A failed assertion leaves only
  // this helper, and the calling test goes on.
  static void setRegistry(const std::string &key, const char *name, const std::string &value) {
    ASSERT_TRUE(win32::writeRegistryValue(key.rfind("Word.", 0) == 0 ? win32::HKEY_CLASSES_ROOT
                                                                     : win32::HKEY_CURRENT_USER,
                                          key, name, value));
  }
  // Covers the four keys that the tests set. The results are dropped because a key is often
  // absent; a test that sets a further key must add it here, or its value can reach later tests.
  static void forgetWordSettings() {
    (void)win32::RegDeleteKey(win32::HKEY_CLASSES_ROOT, "Word.Application\\CurVer");
    (void)win32::RegDeleteKey(win32::HKEY_CURRENT_USER,
                              "SOFTWARE\\MICROSOFT\\OFFICE\\9.0\\Word\\Options");
    (void)win32::RegDeleteKey(win32::HKEY_CURRENT_USER,
                              "SOFTWARE\\MICROSOFT\\OFFICE\\8.0\\Word\\Options");
    (void)win32::RegDeleteKey(
        win32::HKEY_CURRENT_USER,
        "SOFTWARE\\MICROSOFT\\WINDOWS\\CurrentVersion\\Explorer\\Shell Folders");
  }

  std::shared_ptr<LookingUser> looking_;
  fs::path settings_;
};

TEST_F(OptionsDialogTest, ShowsTheStoredSettingsAndOKWritesThemBackInTheirStoredForms) {
  writeSettings(kAllSettings);
  script("click 1");
  EXPECT_EQ(runDialog(), IDOK);
  // One action in the script, hence one look: the dialog as it opened.
  ASSERT_EQ(looking_->looks.size(), 1U);
  const Look &look = looking_->looks[0];
  EXPECT_EQ(user_->captions, std::vector<std::string>{"Kivo Options"});
  EXPECT_EQ(look.tab, 0);
  EXPECT_TRUE(look.foldersShown);
  EXPECT_EQ(look.documents, "/srv/reports");
  // Every non-empty piece in order, and the empty row after the closing ";".
  EXPECT_EQ(look.rows, (std::vector<std::string>{"/t/one", "/t/two", "/t/three", ""}));
  EXPECT_EQ(look.generationSuffix, "Gen");
  EXPECT_EQ(look.reportSuffix, "Out");
  EXPECT_EQ(look.level, "3");
  EXPECT_TRUE(look.indent);
  EXPECT_FALSE(look.paragraphMark) << "only the exact \"TRUE\" is on";
  // The folder list loses its empty pieces and the closing ";", and the unticked box is stored as
  // FALSE in place of "true".
  EXPECT_EQ(storedSettings(), "[Settings]\n"
                              "GeneratedRptDir=/srv/reports\n"
                              "UserTemplatePath=/t/one;/t/two;/t/three\n"
                              "RecursionIndent=TRUE\n"
                              "ParaMarkerAfterRepeat=FALSE\n"
                              "GenSuffix=Gen\n"
                              "RptSuffix=Out\n"
                              "MaxRecursionLevel=3\n");
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(OptionsDialogTest, ChangedSettingsReachTheFileAndTheRestOfTheSystemReadsThem) {
  writeSettings(kAllSettings);
  script("set 1839 \"/home/ann/Reports\"\n"
         "choose 1800 \"General\"\n"
         "untick 1831\n"
         "tick 1832\n"
         "set 1835 \"New\"\n"
         "set 1836 \"Report\"\n"
         "set 1838 \"1234567\"\n"
         "click 1");
  EXPECT_EQ(runDialog(), IDOK);
  // The last look comes just before OK, so it holds all the edits with the general tab in front.
  EXPECT_FALSE(looking_->looks.back().foldersShown);
  EXPECT_EQ(looking_->looks.back().level, "12345") << "the edit takes five characters";
  EXPECT_EQ(storedSettings(), "[Settings]\n"
                              "GeneratedRptDir=/home/ann/Reports\n"
                              "UserTemplatePath=/t/one;/t/two;/t/three\n"
                              "RecursionIndent=FALSE\n"
                              "ParaMarkerAfterRepeat=TRUE\n"
                              "GenSuffix=New\n"
                              "RptSuffix=Report\n"
                              "MaxRecursionLevel=12345\n");
  // The report suffix is the one the Word layer reads.
  EXPECT_EQ(lookupSetting("RptSuffix"), KivoString("Report"));
}

TEST_F(OptionsDialogTest, CancelWritesNothing) {
  writeSettings(kAllSettings);
  script("set 1839 \"/elsewhere\"\nclick 2");
  EXPECT_EQ(runDialog(), IDCANCEL);
  // Equality with the whole text also shows that the list and the "true" were not normalised, as
  // OK would have done.
  EXPECT_EQ(storedSettings(), kAllSettings);
}

TEST_F(OptionsDialogTest, TheFolderButtonsMoveRemoveAddAndChangeRows) {
  writeSettings("[Settings]\nUserTemplatePath=/a;/b;/c\nGeneratedRptDir=/d\n");
  script("choose 1803 \"/a\"\nclick 1804\n"        // up on the first row: nothing
         "choose 1803 \"/c\"\nclick 1805\n"        // down on the last row: nothing
         "click 1804\n"                            // /c up
         "click 1609\n"                            // removes /c, selects /b in its place
         "click 1609\n"                            // removes the last row, selects the new last
         "click 1801\npick \"/new\"\n"             // a chosen folder comes first
         "click 1801\npick cancel\n"               // a cancelled browser adds nothing
         "double-click 1803 \"/a\"\npick \"/z\"\n" // replaces the row
         "click 1");
  EXPECT_EQ(runDialog(), IDOK);
  const std::vector<Look> &looks = looking_->looks;
  // Ten actions precede the final OK, which makes eleven looks; the three picker answers are not
  // counted.
  ASSERT_EQ(looks.size(), 11U);
  EXPECT_EQ(looks[2].rows, (std::vector<std::string>{"/a", "/b", "/c"}));
  EXPECT_EQ(looks[2].selected, 0);
  EXPECT_EQ(looks[4].rows, (std::vector<std::string>{"/a", "/b", "/c"}));
  EXPECT_EQ(looks[4].selected, 2);
  // After five actions: /c was selected at index 2, and moving it up swaps it with /b and keeps it
  // selected at index 1.
  EXPECT_EQ(looks[5].rows, (std::vector<std::string>{"/a", "/c", "/b"}));
  EXPECT_EQ(looks[5].selected, 1);
  EXPECT_EQ(looks[6].rows, (std::vector<std::string>{"/a", "/b"}));
  // Removing /c at index 1 leaves the selection at index 1, where /b now stands.
  EXPECT_EQ(looks[6].selected, 1);
  EXPECT_EQ(looks[7].rows, (std::vector<std::string>{"/a"}));
  // /b was the last row, so index 1 no longer exists and the selection falls back to 0.
  EXPECT_EQ(looks[7].selected, 0);
  EXPECT_EQ(looks[8].rows, (std::vector<std::string>{"/new", "/a"}));
  EXPECT_EQ(looks[8].selected, 0);
  EXPECT_EQ(looks[9].rows, (std::vector<std::string>{"/new", "/a"}));
  EXPECT_EQ(looks.back().rows, (std::vector<std::string>{"/new", "/z"}));
  const std::vector<ShownPicker> pickers = ShownPickers();
  ASSERT_EQ(pickers.size(), 3U);
  // Adding a folder browses from no folder, while changing a row browses from that row's text. The
  // picker between them is the cancelled one.
  EXPECT_EQ(pickers[0].initial, "");
  EXPECT_EQ(pickers[2].initial, "/a");
  EXPECT_NE(storedSettings().find("UserTemplatePath=/new;/z\n"), std::string::npos)
      << storedSettings();
}

TEST_F(OptionsDialogTest, DoubleClickingTheDocumentsFolderBrowsesFromItsText) {
  writeSettings("[Settings]\nGeneratedRptDir=/srv/reports\n");
  script("double-click 1839\npick \"/srv/other\"\ndouble-click 1839\npick cancel\nclick 1");
  EXPECT_EQ(runDialog(), IDOK);
  const std::vector<ShownPicker> pickers = ShownPickers();
  ASSERT_EQ(pickers.size(), 2U);
  EXPECT_EQ(pickers[0].initial, "/srv/reports");
  // The second browser starts from the folder just picked, not from the stored one; cancelling it
  // leaves that text for OK to store.
  EXPECT_EQ(pickers[1].initial, "/srv/other");
  EXPECT_NE(storedSettings().find("GeneratedRptDir=/srv/other\n"), std::string::npos);
}

// OK handles the folders page before the general page and stops at the first refusal. The two
// pages ban different characters: a folder may contain ":" and slashes, a suffix may not.
TEST_F(OptionsDialogTest, APageThatFailsItsCheckKeepsTheDialogOpenOnIt) {
  writeSettings(kAllSettings);
  script("set 1839 \"/srv/re*ports\"\n"
         "choose 1800 \"General\"\n"
         "click 1\nanswer OK\n" // the folders page is refused: nothing is written
         "set 1839 \"/srv/new\"\n"
         "choose 1800 \"General\"\n"
         "set 1836 \"a:b\"\n"
         "click 1\nanswer OK\n" // the general page is refused after the folders page
         "click 2");
  EXPECT_EQ(runDialog(), IDCANCEL);
  const std::vector<ShownMessageBox> boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 2U);
  EXPECT_EQ(boxes[0].text, "The documents folder may not contain any of these characters: *?\"<>|");
  EXPECT_EQ(boxes[1].text, "A suffix may not contain any of these characters: \\/:*?\"<>|");
  const std::vector<Look> &looks = looking_->looks;
  // After the first refusal the folders tab is shown again; after the second the general tab.
  EXPECT_EQ(looks[3].tab, 0);
  EXPECT_TRUE(looks[3].foldersShown);
  EXPECT_EQ(looks.back().tab, 1);
  EXPECT_FALSE(looks.back().foldersShown);
  // The folders page was written before the general page failed; the general settings not.
  EXPECT_NE(storedSettings().find("GeneratedRptDir=/srv/new\n"), std::string::npos);
  // These two keep their old text, including the lower-case "true" that a written general page
  // would have replaced. The Cancel at the end does not take back the folder already stored.
  EXPECT_NE(storedSettings().find("RptSuffix=Out\n"), std::string::npos);
  EXPECT_NE(storedSettings().find("ParaMarkerAfterRepeat=true\n"), std::string::npos);
}

TEST_F(OptionsDialogTest, WithoutAStoredFolderWordsDocumentsFolderIsShownAndStored) {
  // The version is needed even though the folder comes from "Personal": without it the default is
  // empty. It is in lower case here, and the next test uses mixed case.
  setRegistry("Word.Application\\CurVer", nullptr, "word.application.9");
  setRegistry("SOFTWARE\\MICROSOFT\\WINDOWS\\CurrentVersion\\Explorer\\Shell Folders", "Personal",
              "/home/ann/Documents/");
  script("click 1");
  EXPECT_EQ(runDialog(), IDOK);
  EXPECT_EQ(looking_->looks[0].documents, "/home/ann/Documents");
  // With no stored list there is still one empty row, and it is stored as an empty value.
  EXPECT_EQ(looking_->looks[0].rows, std::vector<std::string>{""});
  EXPECT_NE(storedSettings().find("GeneratedRptDir=/home/ann/Documents\n"), std::string::npos);
  EXPECT_NE(storedSettings().find("UserTemplatePath=\n"), std::string::npos);
}

// The version picks whose DOC-PATH counts. If that version has none, "Personal" is used, never the
// other version's path: version 9 with only "/w8" set gives "/p". Version 10 reads neither path
// and takes "Personal" directly. One closing slash or backslash is dropped, and without a version
// or a usable value the result is empty.
TEST_F(OptionsDialogTest, TheDefaultDocumentsFolderComesFromWordsSettingsForItsVersion) {
  const std::string personalKey =
      "SOFTWARE\\MICROSOFT\\WINDOWS\\CurrentVersion\\Explorer\\Shell Folders";
  struct Row {
    const char *version; // null: not set
    const char *docPath9;
    const char *docPath8;
    const char *personal;
    const char *expected;
  };
  const Row rows[] = {
      {nullptr, "/w9", nullptr, "/p", ""},
      {"Word.Application.9", "C:\\Docs\\", nullptr, "/p", "C:\\Docs"},
      {"Word.Application.9", nullptr, "/w8", "/p/", "/p"},
      {"Word.Application.8", "/w9", "/w8/", "/p", "/w8"},
      {"Word.Application.10", "/w9", "/w8", "/p", "/p"},
      {"Word.Application.10", nullptr, nullptr, nullptr, ""},
  };
  for (const Row &row : rows) {
    // Without this a row would inherit values: the "C:\Docs\" of the second row would answer for
    // the third, which expects "/p".
    forgetWordSettings();
    if (row.version)
      setRegistry("Word.Application\\CurVer", nullptr, row.version);
    if (row.docPath9)
      setRegistry("SOFTWARE\\MICROSOFT\\OFFICE\\9.0\\Word\\Options", "DOC-PATH", row.docPath9);
    if (row.docPath8)
      setRegistry("SOFTWARE\\MICROSOFT\\OFFICE\\8.0\\Word\\Options", "DOC-PATH", row.docPath8);
    if (row.personal)
      setRegistry(personalKey, "Personal", row.personal);
    EXPECT_EQ(defaultDocumentsFolder(), KivoString(row.expected))
        << (row.version ? row.version : "no version");
  }
}

// Empty pieces are dropped except the one after the last ";", which becomes an empty row. So
// "/a;/b;" gives three rows, ";/a" gives one, and ";;" gives a single empty row, as does an empty
// text.
TEST_F(OptionsDialogTest, AStoredFolderListGivesEveryNonEmptyPieceInOrder) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> rows = {
      {"", {""}},
      {"/a", {"/a"}},
      {"/a;/b;/c", {"/a", "/b", "/c"}},
      {"/a;/b;", {"/a", "/b", ""}},
      {"/a;;/b", {"/a", "/b"}},
      {";/a", {"/a"}},
      {";;", {""}},
  };
  for (const auto &[stored, expected] : rows)
    EXPECT_EQ(folderRows(KivoString(stored)), expected) << stored;
}

} // namespace
} // namespace kivo_test
