// The modal loop every dialog runs (CDialog::DoModal and dialogs made otherwise).
#include "host/ui/dialog.h"

#include "host/ui/cancelled_dialogs.h"
#include "host/ui/user.h"
#include "host/ui/window_system.h"

#include <mutex>

namespace host::ui {
namespace {

// Ends a dialog nobody answers: Cancel as Escape gives it, and if the dialog's own handler
// keeps it open, it is ended with IDCANCEL all the same, so that nothing waits.
void cancel(HWND dialog) {
  HWND button = GetDlgItem(dialog, IDCANCEL);
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), static_cast<LPARAM>(button));
  if (!IsDialogEnded(dialog))
    EndDialog(dialog, IDCANCEL);
}

struct CancelledRecord {
  std::mutex lock;
  std::vector<std::string> captions;
};

CancelledRecord &cancelledRecord() {
  static CancelledRecord record;
  return record;
}

} // namespace

std::vector<std::string> CancelledModalDialogs() {
  std::lock_guard guard(cancelledRecord().lock);
  return cancelledRecord().captions;
}

void NoteCancelledModalDialog(const std::string &caption) {
  std::lock_guard guard(cancelledRecord().lock);
  cancelledRecord().captions.push_back(caption);
}

void RunModalLoop(HWND dialog, bool needsNoPerson) {
  const Prompt prompt{PromptKind::Dialog, dialog, nullptr, nullptr};
  while (!IsDialogEnded(dialog)) {
    // Posted messages first, so one posted by a handler arrives before the next action.
    MSG message;
    if (PeekMessage(message)) {
      DispatchMessage(message);
      continue;
    }
    // A call from another thread, served while peeking, may have ended it.
    if (IsDialogEnded(dialog))
      break;
    if (needsNoPerson) {
      WaitMessage();
      continue;
    }
    std::shared_ptr<User> user = CurrentUser();
    std::optional<UserAction> action = user->nextAction(prompt);
    if (!action) {
      user->ended(prompt);
      cancel(dialog);
      continue;
    }
    std::string fault = ApplyAction(dialog, *action);
    if (!fault.empty() && !user->refused(prompt, *action, fault))
      cancel(dialog);
    // A person's action is input the loop dispatched: the idle pass follows it as well.
    RunIdlePass();
  }
  if (GetDialogResult(dialog) == IDCANCEL)
    NoteCancelledModalDialog(WindowTextOf(dialog));
}

void RunWindowLoop(HWND window, const std::function<std::string(const UserAction &)> &apply) {
  const Prompt prompt{PromptKind::Dialog, window, nullptr, nullptr};
  const auto open = [window] { return IsWindow(window) && IsWindowVisible(window); };
  while (open()) {
    MSG message;
    if (PeekMessage(message)) {
      DispatchMessage(message);
      continue;
    }
    // The person sees the window's commands as they stand now.
    RunIdlePass();
    std::shared_ptr<User> user = CurrentUser();
    std::optional<UserAction> action = user->nextAction(prompt);
    std::string fault;
    if (action)
      fault = apply ? apply(*action) : ApplyAction(window, *action);
    if (!action || (!fault.empty() && !user->refused(prompt, *action, fault))) {
      if (!action)
        user->ended(prompt);
      SendMessage(window, WM_SYSCOMMAND, SC_CLOSE);
      // A window that stays open all the same is left: nothing more will come for it.
      break;
    }
  }
  // What closing the window posted is delivered before the caller goes on.
  PumpMessages();
}

} // namespace host::ui
