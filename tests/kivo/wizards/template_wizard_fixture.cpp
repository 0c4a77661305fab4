/*
 * Runs wizard dialogs without a person and gives each test its own folders and templates. Whenever
 * a dialog waits for input, the scripted user first notes what a newly shown dialog displays, then
 * runs the hook a test has set for that step, and only then hands out the next scripted action.
 * The test class installs this user, points the environment at folders inside the test's folder,
 * and puts everything back in reverse order. Templates are real documents, written through the
 * engine and closed again before a wizard reads them.
 */
#include "kivo/wizards/template_wizard_fixture.h"

#include "host/ui/list_control.h"
#include "host/ui/simple_controls.h"
#include "host/ui/window_system.h"
#include "host/word/model/document.h"
#include "kivo/word/automation/active_document_facade.h"

#include <filesystem>
#include <unistd.h>

namespace kivo_test {

using namespace host::ui;
namespace fs = std::filesystem;

// Steps are counted from 0 over all prompts, message boxes included, so a hook's key is the number
// of prompts answered before it. The dialog is noted before its hook runs, so the rows kept are
// those from before the hook's changes.
std::optional<UserAction> WizardUser::nextAction(const Prompt &prompt) {
  if (prompt.kind == PromptKind::Dialog) {
    if (prompt.dialog != seen_) {
      seen_ = prompt.dialog;
      ShownDialog shown;
      shown.caption = WindowTextOf(prompt.dialog);
      if (HWND box = GetDlgItem(prompt.dialog, 1705)) {
        const auto count = static_cast<int>(SendMessage(box, LB_GETCOUNT));
        for (int i = 0; i < count; ++i) {
          // The length leaves out the closing null, which LB_GETTEXT writes onto the string's own
          // terminator.
          std::string text(static_cast<std::size_t>(SendMessage(box, LB_GETTEXTLEN, i)), '\0');
          SendMessage(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
          shown.rows.push_back(text);
        }
      }
      if (HWND list = GetDlgItem(prompt.dialog, 1030))
        shown.rows = listRows(list);
      if (HWND ok = GetDlgItem(prompt.dialog, IDOK))
        shown.okEnabled = IsWindowEnabled(ok);
      if (HWND edit = GetDlgItem(prompt.dialog, 1706))
        shown.copyName = WindowTextOf(edit);
      dialogs.push_back(shown);
    }
    if (const auto hook = before.find(actions_); hook != before.end())
      hook->second(prompt.dialog);
  }
  ++actions_;
  return RecordingUser::nextAction(prompt);
}

std::vector<std::string> listRows(HWND list) {
  std::vector<std::string> rows;
  const auto count = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT));
  for (int row = 0; row < count; ++row)
    rows.push_back(GetListItemText(list, row, 0));
  return rows;
}

void clickCell(HWND list, int row, int column) {
  RECT rect;
  // The message reads its input from the rectangle it fills: top carries the column and left the
  // part wanted. Both are overwritten by the cell's bounds, whose middle is then clicked.
  rect.top = column;
  rect.left = LVIR_LABEL;
  SendMessage(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
  const LPARAM point = MAKELPARAM(static_cast<WORD>((rect.left + rect.right) / 2),
                                  static_cast<WORD>((rect.top + rect.bottom) / 2));
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessage(list, WM_LBUTTONUP, 0, point);
}

void TemplateWizardTest::SetUp() {
  ScriptedTest<GeneratorTest>::SetUp();
  auto user = std::make_shared<WizardUser>();
  SetUser(user);
  user_ = user;
  // If the current folder cannot be read, the name stays empty and TearDown leaves the folder
  // alone.
  char here[4096] = {};
  workingFolder_ = getcwd(here, sizeof here) != nullptr ? here : "";
  fs::create_directories(folder_.path() / "home/template");
  fs::create_directories(folder_.path() / "user");
  home_ = std::make_unique<ScopedEnv>("KIVO_HOME", folderPath("home"));
  userData_ = std::make_unique<ScopedEnv>("USER_DATA", folderPath("user"));
}

void TemplateWizardTest::TearDown() {
  // Saving a copy moves the current folder into the test's folder, which goes away.
  if (!workingFolder_.empty())
    (void)chdir(workingFolder_.c_str());
  userData_.reset();
  home_.reset();
  ScriptedTest<GeneratorTest>::TearDown();
}

std::string TemplateWizardTest::writeTemplate(const std::string &path, const char *title,
                                      const char *keywords, const char *text) {
  fs::create_directories(fs::path(folderPath(path)).parent_path());
  addNewDocument();
  auto &model = engine().activeDocument().model();
  // Text and properties go in before saving, since the chooser gets title and keywords from the
  // saved file.
  model.insertText(0, host::com::utf16FromUtf8(text));
  model.properties.builtIn[1] = {u"Title", host::word::property_type::String,
                                 host::com::utf16FromUtf8(title)};
  model.properties.builtIn[4] = {u"Keywords", host::word::property_type::String,
                                 host::com::utf16FromUtf8(keywords)};
  const std::string full = saveActiveAs(path).string();
  closeActiveDocument(0);
  return full;
}

} // namespace kivo_test
