#include "host/ui/message_box.h"

#include "host/ui/message_box_script.h"

#include <deque>
#include <map>
#include <mutex>
#include <span>

namespace host::ui {
namespace {

struct MessageBoxState {
  std::mutex lock;
  std::map<UINT, int> answersByMessage;
  std::map<std::string, int> answersByText;
  std::deque<int> answersInOrder;
  MessageBoxPrompter prompter;
  std::vector<ShownMessageBox> shown;
  std::vector<UINT> beeps;
  std::vector<ShowWindowRequest> showRequests;
  HWND activeWindow = 0;
};

MessageBoxState &state() {
  static MessageBoxState instance;
  return instance;
}

std::span<const int> buttonsOf(UINT type) {
  static constexpr int ok[] = {IDOK};
  static constexpr int okCancel[] = {IDOK, IDCANCEL};
  static constexpr int abortRetryIgnore[] = {IDABORT, IDRETRY, IDIGNORE};
  static constexpr int yesNoCancel[] = {IDYES, IDNO, IDCANCEL};
  static constexpr int yesNo[] = {IDYES, IDNO};
  static constexpr int retryCancel[] = {IDRETRY, IDCANCEL};
  static constexpr int cancelTryContinue[] = {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
  switch (type & MB_TYPEMASK) {
  case MB_OKCANCEL:
    return okCancel;
  case MB_ABORTRETRYIGNORE:
    return abortRetryIgnore;
  case MB_YESNOCANCEL:
    return yesNoCancel;
  case MB_YESNO:
    return yesNo;
  case MB_RETRYCANCEL:
    return retryCancel;
  case MB_CANCELTRYCONTINUE:
    return cancelTryContinue;
  default:
    return ok;
  }
}

// The scripted answer for a box, taking an in-order answer off the line when that is the one.
std::optional<int> scriptedAnswer(MessageBoxState &script, const ShownMessageBox &box) {
  if (box.messageId) {
    auto found = script.answersByMessage.find(*box.messageId);
    if (found != script.answersByMessage.end())
      return found->second;
  }
  auto found = script.answersByText.find(box.text);
  if (found != script.answersByText.end())
    return found->second;
  if (!script.answersInOrder.empty()) {
    int answer = script.answersInOrder.front();
    script.answersInOrder.pop_front();
    return answer;
  }
  return std::nullopt;
}

} // namespace

int DefaultButton(UINT type) {
  auto buttons = buttonsOf(type);
  std::size_t chosen = (type & MB_DEFMASK) >> 8;
  return chosen < buttons.size() ? buttons[chosen] : buttons.front();
}

int MessageBox(HWND owner, const std::string &text, const std::string &caption, UINT type,
               std::optional<UINT> messageId) {
  ShownMessageBox box{text, caption, type, owner, messageId, 0};
  auto &current = state();
  std::optional<int> answer;
  MessageBoxPrompter prompter;
  {
    std::lock_guard guard(current.lock);
    answer = scriptedAnswer(current, box);
    prompter = current.prompter;
  }
  // The prompter may wait for a person; no lock is held meanwhile.
  if (!answer && prompter)
    answer = prompter(box);
  box.answer = answer.value_or(DefaultButton(type));
  std::lock_guard guard(current.lock);
  current.shown.push_back(box);
  return box.answer;
}

BOOL MessageBeep(UINT type) {
  auto &current = state();
  std::lock_guard guard(current.lock);
  current.beeps.push_back(type);
  return 1;
}

HWND GetActiveWindow() {
  auto &current = state();
  std::lock_guard guard(current.lock);
  return current.activeWindow;
}

HWND SetActiveWindow(HWND window) {
  auto &current = state();
  std::lock_guard guard(current.lock);
  HWND previous = current.activeWindow;
  current.activeWindow = window;
  return previous;
}

BOOL ShowWindow(HWND window, int command) {
  auto &current = state();
  std::lock_guard guard(current.lock);
  current.showRequests.push_back({window, command});
  return window != 0;
}

void ScriptAnswerForMessage(UINT messageId, int button) {
  auto &current = state();
  std::lock_guard guard(current.lock);
  current.answersByMessage[messageId] = button;
}

void ScriptAnswerForText(const std::string &text, int button) {
  auto &current = state();
  std::lock_guard guard(current.lock);
  current.answersByText[text] = button;
}

void ScriptAnswerInOrder(int button) {
  auto &current = state();
  std::lock_guard guard(current.lock);
  current.answersInOrder.push_back(button);
}

void SetMessageBoxPrompter(MessageBoxPrompter prompter) {
  auto &current = state();
  std::lock_guard guard(current.lock);
  current.prompter = std::move(prompter);
}

std::vector<ShownMessageBox> ShownMessageBoxes() {
  auto &current = state();
  std::lock_guard guard(current.lock);
  return current.shown;
}

std::vector<UINT> SoundedBeeps() {
  auto &current = state();
  std::lock_guard guard(current.lock);
  return current.beeps;
}

std::vector<ShowWindowRequest> ShowWindowRequests() {
  auto &current = state();
  std::lock_guard guard(current.lock);
  return current.showRequests;
}

void ResetMessageBoxes() {
  auto &current = state();
  std::lock_guard guard(current.lock);
  current.answersByMessage.clear();
  current.answersByText.clear();
  current.answersInOrder.clear();
  current.prompter = nullptr;
  current.shown.clear();
  current.beeps.clear();
  current.showRequests.clear();
  current.activeWindow = 0;
}

} // namespace host::ui
