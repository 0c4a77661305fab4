/*
 * Settles which button a message box returns and keeps a record of the boxes and beeps. MessageBox
 * builds a ShownMessageBox, fills in its answer from the first source that has one, and appends it
 * to the record. The kept answers and the records share one process-wide state behind one mutex.
 * The table in buttonsOf serves both the check of a user's answer and the choice of the default.
 */
#include "host/ui/message_box.h"

#include "host/ui/message_box_script.h"
#include "host/ui/user.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <span>

namespace host::ui {
namespace {

struct MessageBoxState {
  std::mutex lock;
  std::map<UINT, int> answersByMessage;
  std::map<std::string, int> answersByText;
  std::vector<ShownMessageBox> shown;
  std::vector<UINT> beeps;
};

MessageBoxState &state() {
  static MessageBoxState instance;
  return instance;
}

// The spans point into static arrays, so they stay valid after the return. Only the low four bits
// count: 0x24 (yes/no with a question icon) masks to 4 and gives yesNo. An unlisted value such as
// 7 gives OK alone, so the span is never empty, and DefaultButton relies on that when it calls
// front().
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

std::optional<int> keptAnswer(const ShownMessageBox &box) {
  auto &kept = state();
  std::lock_guard guard(kept.lock);
  // A box whose id has no kept answer still falls through to the lookup by text.
  if (box.messageId) {
    auto found = kept.answersByMessage.find(*box.messageId);
    if (found != kept.answersByMessage.end())
      return found->second;
  }
  auto found = kept.answersByText.find(box.text);
  if (found != kept.answersByText.end())
    return found->second;
  return std::nullopt;
}

// The user's answer: one of the box's buttons, or Cancel for a box closed.
std::optional<int> askForButton(const ShownMessageBox &box) {
  std::shared_ptr<User> user = CurrentUser();
  const Prompt prompt{PromptKind::MessageBox, 0, &box, nullptr};
  // Asks again after each unsuitable action, until the user gives a valid answer, has no action
  // left, or refused() returns false. In the last two cases MessageBox falls back to the default
  // button.
  for (;;) {
    std::optional<UserAction> action = user->nextAction(prompt);
    if (!action) {
      user->ended(prompt);
      return std::nullopt;
    }
    std::string fault;
    auto buttons = buttonsOf(box.type);
    if (action->kind != ActionKind::Answer)
      fault = "a message box is open: answer it";
    else if (action->answer != IDCANCEL &&
             std::find(buttons.begin(), buttons.end(), action->answer) == buttons.end())
      fault = "the box has no " + answerName(action->answer) + " button";
    else
      return action->answer;
    if (!user->refused(prompt, *action, fault))
      return std::nullopt;
  }
}

} // namespace

int DefaultButton(UINT type) {
  auto buttons = buttonsOf(type);
  // The default-button bits become a zero-based index: 0x100 >> 8 is 1, so a yes/no box answers
  // IDNO. With 0x300 the index is 3, past its two buttons, and the first one is taken.
  std::size_t chosen = (type & MB_DEFMASK) >> 8;
  return chosen < buttons.size() ? buttons[chosen] : buttons.front();
}

std::vector<int> MessageBoxButtons(UINT type) {
  auto buttons = buttonsOf(type);
  return {buttons.begin(), buttons.end()};
}

int MessageBox(HWND owner, const std::string &text, const std::string &caption, UINT type,
               std::optional<UINT> messageId) {
  ShownMessageBox box{text, caption, type, owner, messageId, 0, false};
  std::optional<int> answer = keptAnswer(box);
  // The user may be a person who takes their time; no lock is held meanwhile.
  if (!answer) {
    answer = askForButton(box);
    box.answeredByUser = answer.has_value();
  }
  box.answer = answer.value_or(DefaultButton(type));
  auto &record = state();
  // Locked only now because keptAnswer takes the same non-recursive mutex. Boxes are therefore
  // recorded in the order they were answered, not opened.
  std::lock_guard guard(record.lock);
  record.shown.push_back(box);
  return box.answer;
}

BOOL MessageBeep(UINT type) {
  auto &record = state();
  std::lock_guard guard(record.lock);
  record.beeps.push_back(type);
  return 1;
}

void ScriptAnswerForMessage(UINT messageId, int button) {
  auto &kept = state();
  std::lock_guard guard(kept.lock);
  // A second call for the same id replaces the earlier answer.
  kept.answersByMessage[messageId] = button;
}

void ScriptAnswerForText(const std::string &text, int button) {
  auto &kept = state();
  std::lock_guard guard(kept.lock);
  kept.answersByText[text] = button;
}

void ScriptAnswerInOrder(int button) {
  UserAction answer;
  answer.kind = ActionKind::Answer;
  answer.answer = button;
  CurrentScript()->add(answer);
}

std::vector<ShownMessageBox> ShownMessageBoxes() {
  auto &record = state();
  std::lock_guard guard(record.lock);
  return record.shown;
}

std::vector<UINT> SoundedBeeps() {
  auto &record = state();
  std::lock_guard guard(record.lock);
  return record.beeps;
}

void ResetMessageBoxes() {
  {
    // The inner block releases the mutex before the resets below run.
    auto &current = state();
    std::lock_guard guard(current.lock);
    current.answersByMessage.clear();
    current.answersByText.clear();
    current.shown.clear();
    current.beeps.clear();
  }
  ResetUser();
  ClearShowWindowRequests();
  SetActiveWindow(0);
}

} // namespace host::ui
