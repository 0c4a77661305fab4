#include "host/ui/pickers.h"

#include <deque>
#include <mutex>

namespace host::ui {

namespace {

struct PickerState {
  std::mutex mutex;
  std::deque<std::optional<std::string>> script;
  PickerPrompter prompter;
  std::vector<ShownPicker> shown;
};

PickerState &state() {
  static PickerState pickers;
  return pickers;
}

std::optional<std::string> answer(ShownPicker picker) {
  PickerState &pickers = state();
  std::unique_lock guard(pickers.mutex);
  if (!pickers.script.empty()) {
    picker.answer = pickers.script.front();
    pickers.script.pop_front();
  } else if (PickerPrompter prompter = pickers.prompter) {
    guard.unlock(); // the prompter may take its time; the record waits for its answer
    picker.answer = prompter(picker);
    guard.lock();
  }
  pickers.shown.push_back(picker);
  return picker.answer;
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

void ScriptPickerChoice(const std::string &path) {
  std::lock_guard guard(state().mutex);
  state().script.emplace_back(path);
}

void ScriptPickerCancel() {
  std::lock_guard guard(state().mutex);
  state().script.emplace_back(std::nullopt);
}

void SetPickerPrompter(PickerPrompter prompter) {
  std::lock_guard guard(state().mutex);
  state().prompter = std::move(prompter);
}

std::vector<ShownPicker> ShownPickers() {
  std::lock_guard guard(state().mutex);
  return state().shown;
}

void ResetPickers() {
  std::lock_guard guard(state().mutex);
  state().script.clear();
  state().prompter = nullptr;
  state().shown.clear();
}

} // namespace host::ui
