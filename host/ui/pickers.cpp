#include "host/ui/pickers.h"

#include "host/ui/user.h"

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

std::optional<std::string> askUser(const ShownPicker &picker) {
  std::shared_ptr<User> user = CurrentUser();
  const Prompt prompt{PromptKind::Picker, 0, nullptr, &picker};
  for (;;) {
    std::optional<UserAction> action = user->nextAction(prompt);
    if (!action) {
      user->ended(prompt);
      return std::nullopt;
    }
    if (action->kind == ActionKind::Pick)
      return action->cancel ? std::nullopt : std::optional<std::string>(action->text);
    if (!user->refused(prompt, *action, "a picker is open: pick a path or cancel"))
      return std::nullopt;
  }
}

std::optional<std::string> answer(ShownPicker picker) {
  picker.answer = askUser(picker);
  std::lock_guard guard(record().mutex);
  record().shown.push_back(picker);
  return picker.answer;
}

void script(bool cancel, const std::string &path) {
  UserAction pick;
  pick.kind = ActionKind::Pick;
  pick.cancel = cancel;
  pick.text = path;
  CurrentScript()->add(pick);
}

} // namespace

std::optional<std::string> BrowseForFolder(const FolderBrowserRequest &request) {
  return answer({PickerKind::Folder, request.owner, request.caption, request.prompt,
                 request.initialFolder, "", request.flags, std::nullopt});
}

std::optional<std::string> GetOpenFileName(const OpenFileRequest &request) {
  return answer({PickerKind::OpenFile, request.owner, "", "", request.initialFile, request.filter,
                 request.flags, std::nullopt});
}

void ScriptPickerChoice(const std::string &path) { script(false, path); }

void ScriptPickerCancel() { script(true, ""); }

std::vector<ShownPicker> ShownPickers() {
  std::lock_guard guard(record().mutex);
  return record().shown;
}

void ResetPickers() {
  ResetUser();
  std::lock_guard guard(record().mutex);
  record().shown.clear();
}

} // namespace host::ui
