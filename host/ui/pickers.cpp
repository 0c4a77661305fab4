/*
 * Runs the folder and file pickers as questions put to the current user. Each public call copies
 * its request into a ShownPicker; answer() then has askForPick obtain a path, records the picker
 * with the outcome and returns it. A picked path first gets its default extension and is then
 * checked, so the check sees the final name. The record is process-wide behind one mutex, while
 * scripted picks go into the current script.
 */
#include "host/ui/pickers.h"

#include "host/ui/user.h"
#include "host/win32/text_case.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>

namespace host::ui {

namespace {

struct PickerRecord {
  std::mutex mutex;
  std::vector<ShownPicker> shown;
};

PickerRecord &record() {
  static PickerRecord pickers;
  return pickers;
}

// Why the dialog would not take the path; empty when it does.
std::string refusal(const ShownPicker &picker, const std::string &path) {
  std::error_code ignored;
  // A folder picker's flags hold BIF_ bits, so the OFN_ test must not be applied to them. The
  // error_code overload reports false instead of throwing, so a path that cannot be examined is
  // refused like a missing one, and so is a directory.
  if (picker.kind != PickerKind::Folder && (picker.flags & OFN_FILEMUSTEXIST) &&
      !std::filesystem::is_regular_file(path, ignored))
    return "the file \"" + path + "\" does not exist";
  return {};
}

std::string withExtension(const ShownPicker &picker, std::string path) {
  // An empty default extension has to stop here, since withDefaultExtension would turn "Report"
  // into "Report.".
  if (picker.kind == PickerKind::Folder || picker.defaultExtension.empty())
    return path;
  return withDefaultExtension(std::move(path), picker.defaultExtension);
}

// The extension of a path's last part, dot included and lowered; empty when it has none.
std::string lowerExtension(std::string_view path) {
  // Cutting at the last slash keeps a dot in a folder name from counting: "/v1.2/report" has no
  // extension, while "/v1/Report.DOCX" gives ".docx".
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  return dot == std::string_view::npos ? std::string()
                                       : host::win32::toLowerAscii(last.substr(dot));
}

std::optional<std::string> askForPick(ShownPicker &picker) {
  std::shared_ptr<User> user = CurrentUser();
  const Prompt prompt{PromptKind::Picker, 0, nullptr, &picker};
  for (;;) {
    std::optional<UserAction> action = user->nextAction(prompt);
    if (!action) {
      user->ended(prompt);
      return std::nullopt;
    }
    // This text stands for an action of another kind; a pick replaces it with the result of
    // refusal().
    std::string fault = "a picker is open: pick a path or cancel";
    if (action->kind == ActionKind::Pick) {
      // Cancelling is a valid answer, so it returns without going through refused().
      if (action->cancel)
        return std::nullopt;
      const std::string path = withExtension(picker, action->text);
      fault = refusal(picker, path);
      if (fault.empty())
        return path;
    }
    if (!user->refused(prompt, *action, fault))
      return std::nullopt;
  }
}

// Takes the picker by value so that the answer can be filled in. The user is asked before the
// mutex is taken, so other threads can read the record meanwhile. A cancelled picker is recorded
// too, with no answer.
std::optional<std::string> answer(ShownPicker picker) {
  picker.answer = askForPick(picker);
  std::lock_guard guard(record().mutex);
  record().shown.push_back(picker);
  return picker.answer;
}

ShownPicker fileDialog(PickerKind kind, const OpenFileRequest &request) {
  ShownPicker picker;
  picker.kind = kind;
  picker.owner = request.owner;
  picker.caption = request.title;
  picker.initial = request.initialFile;
  picker.filter = request.filter;
  picker.flags = request.flags;
  picker.folder = request.initialFolder;
  picker.defaultExtension = request.defaultExtension;
  return picker;
}

void script(bool cancel, const std::string &path) {
  UserAction pick;
  pick.kind = ActionKind::Pick;
  pick.cancel = cancel;
  pick.text = path;
  CurrentScript()->add(pick);
}

} // namespace

bool hasWordDocumentExtension(std::string_view name) {
  constexpr std::array<std::string_view, 6> kWordExtensions = {".docx", ".docm", ".dotx",
                                                               ".dotm", ".doc",  ".dot"};
  // The list is in lower case because lowerExtension lowers what it returns.
  return std::ranges::find(kWordExtensions, lowerExtension(name)) != kWordExtensions.end();
}

std::string withDefaultExtension(std::string name, std::string_view extension) {
  const std::string own = "." + host::win32::toLowerAscii(extension);
  // The name is returned as typed, letter case included: with "docx" as the default, both
  // "Notes.DOCX" and "Notes.dot" stay as they are, but "Notes.txt" becomes "Notes.txt.docx".
  if (lowerExtension(name) == own || hasWordDocumentExtension(name))
    return name;
  if (!name.ends_with('.'))
    name += '.';
  name += extension;
  return name;
}

std::optional<std::string> BrowseForFolder(const FolderBrowserRequest &request) {
  // The kind keeps its initial value, Folder, which exempts the pick from the extension and
  // existence steps.
  ShownPicker picker;
  picker.owner = request.owner;
  picker.caption = request.caption;
  picker.prompt = request.prompt;
  picker.initial = request.initialFolder;
  picker.flags = request.flags;
  return answer(picker);
}

std::optional<std::string> GetOpenFileName(const OpenFileRequest &request) {
  return answer(fileDialog(PickerKind::OpenFile, request));
}

std::optional<std::string> GetSaveFileName(const OpenFileRequest &request) {
  return answer(fileDialog(PickerKind::SaveFile, request));
}

void ScriptPickerChoice(const std::string &path) { script(false, path); }

void ScriptPickerCancel() { script(true, ""); }

std::vector<ShownPicker> ShownPickers() {
  std::lock_guard guard(record().mutex);
  return record().shown;
}

void ResetPickers() {
  // This drops the current user's whole script, including any message box answers queued in it.
  ResetUser();
  std::lock_guard guard(record().mutex);
  record().shown.clear();
}

CFileDialog::CFileDialog(bool open, const std::string &defaultExtension,
                         const std::string &fileName, DWORD flags, const std::string &filter,
                         HWND owner)
    : open_(open) {
  // The title and initial folder stay empty here; a caller can set them through the public m_ofn
  // before DoModal.
  m_ofn.owner = owner;
  m_ofn.initialFile = fileName;
  m_ofn.filter = filter;
  m_ofn.flags = flags;
  m_ofn.defaultExtension = defaultExtension;
}

int CFileDialog::DoModal() {
  std::optional<std::string> chosen = open_ ? GetOpenFileName(m_ofn) : GetSaveFileName(m_ofn);
  // Each run replaces the path, so a cancelled one leaves it empty rather than holding the
  // previous choice.
  path_ = chosen.value_or("");
  return chosen ? 1 : 2;
}

} // namespace host::ui
