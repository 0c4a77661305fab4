// The one user every dialog, message box and picker asks: an interface that the tests' scripts,
// the host program's person at a terminal and "nobody" implement. A prompt is what is open and
// waiting (a dialog's modal loop, a box, a picker); the user answers it with actions of the
// action language, one at a time, in the order the prompts come.
#pragma once

#include "host/ui/user_action.h"
#include "host/ui/window_messages.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace host::ui {

struct ShownMessageBox;
struct ShownPicker;
struct ShownMenu;

enum class PromptKind { Dialog, MessageBox, Picker, Menu, Document };

struct Prompt {
  PromptKind kind = PromptKind::Dialog;
  HWND dialog = 0;                      // Dialog
  const ShownMessageBox *box = nullptr; // MessageBox
  const ShownPicker *picker = nullptr;  // Picker
  const ShownMenu *menu = nullptr;      // Menu

  // What a person sees: the dialog's compact view, the box or picker with its choices, or the
  // document around the insertion point. With `geometry` a dialog shows every window with its
  // place, size and images.
  [[nodiscard]] std::string describe(bool geometry = true) const;
};

// The document the person works in, as the host program keeps it: the actions on the document
// (IsDocumentAction, `type` for its text and `menu` for the add-in's menu) go to it, while no modal dialog is open.
class DocumentWindow {
public:
  virtual ~DocumentWindow() = default;
  // The document's name and the paragraph with the insertion point (or the selection).
  [[nodiscard]] virtual std::string describe() const = 0;
  // Does the action; answers why not, or nothing when it was done.
  [[nodiscard]] virtual std::string apply(const UserAction &action) = 0;
};
void SetDocumentWindow(std::shared_ptr<DocumentWindow> window);
[[nodiscard]] std::shared_ptr<DocumentWindow> CurrentDocumentWindow();
// Serves the document to the current user until the user closes it (`close`) or no more actions
// come; answers false when the user closed it.
bool RunDocumentLoop();

class User {
public:
  virtual ~User() = default;
  // The next action for what is open; nothing when no more will come.
  virtual std::optional<UserAction> nextAction(const Prompt &prompt) = 0;
  // The action does not fit what is open (no such control, a box while a dialog is open).
  // Answers whether to ask again; false ends the prompt as if nothing more came.
  virtual bool refused(const Prompt &prompt, const UserAction &action, const std::string &why) = 0;
  // Nothing more came while the prompt was open: a dialog is cancelled, a box takes its default
  // button, a picker or a menu is cancelled.
  virtual void ended(const Prompt &prompt) = 0;
};

// A list of actions served in order. A test's script (the default) fails when it runs out while
// something is open or when an action does not fit: the failure, with the open dialog's snapshot,
// is kept for the test to check, and the prompt ends as above, so nothing hangs. A script made
// to stand for nobody (`failsWhenEnded` false) ends quietly and keeps a note of each dialog it
// left cancelled, so that a command can say why it stopped.
class ScriptedUser : public User {
public:
  explicit ScriptedUser(bool failsWhenEnded = true) : failsWhenEnded_(failsWhenEnded) {}
  // A script from its text or a file; null with "line N: ..." (or "path:N: ...") on a fault.
  [[nodiscard]] static std::shared_ptr<ScriptedUser> fromText(std::string_view script,
                                                              std::string &error);
  [[nodiscard]] static std::shared_ptr<ScriptedUser> fromFile(const std::filesystem::path &path,
                                                              std::string &error);

  void add(UserAction action);
  // Adds the actions of a script text; false with "line N: ..." on a fault (nothing added).
  bool addScript(std::string_view script, std::string &error);

  std::optional<UserAction> nextAction(const Prompt &prompt) override;
  bool refused(const Prompt &prompt, const UserAction &action, const std::string &why) override;
  void ended(const Prompt &prompt) override;

  [[nodiscard]] std::size_t remaining() const {
    std::lock_guard guard(mutex_);
    return actions_.size() - next_;
  }
  [[nodiscard]] const std::vector<std::string> &failures() const { return failures_; }
  // The captions of the dialogs cancelled because no action was left.
  [[nodiscard]] const std::vector<std::string> &cancelledDialogs() const { return cancelled_; }
  void clear();

private:
  // Prompts of user-interface threads are served from the same script, in the order they come.
  mutable std::mutex mutex_;
  bool failsWhenEnded_;
  std::vector<UserAction> actions_;
  std::size_t next_ = 0;
  std::vector<std::string> failures_;
  std::vector<std::string> cancelled_;
};

// A person at a terminal: each prompt is written to `out` (the compact view of the dialog) with a
// "> " prompt, and actions are read from `in` one line at a time; a faulty line or an action
// that does not fit is explained and asked again, `help` is answered. An empty line answers a
// box with one button (its OK), never a box with a choice. The end of `in` ends the prompt.
class InteractiveUser : public User {
public:
  // `geometry`: dialogs are shown with every window's place, size and images.
  InteractiveUser(std::istream &in, std::ostream &out, bool geometry = false)
      : in_(in), out_(out), geometry_(geometry) {}
  std::optional<UserAction> nextAction(const Prompt &prompt) override;
  bool refused(const Prompt &prompt, const UserAction &action, const std::string &why) override;
  void ended(const Prompt &prompt) override;

private:
  std::istream &in_;
  std::ostream &out_;
  bool geometry_;
  bool viewShown_ = false;
};

// The user prompts go to. Until one is set (and after ResetUser) it is a script that stands for
// nobody: boxes take their default buttons, pickers and dialogs are cancelled.
void SetUser(std::shared_ptr<User> user);
[[nodiscard]] std::shared_ptr<User> CurrentUser();
// The current user when it is a script; otherwise a new script for nobody becomes the current
// user. The scripting calls of the message boxes and pickers add to it.
[[nodiscard]] std::shared_ptr<ScriptedUser> CurrentScript();
void ResetUser();

// Performs one action on an open dialog as a person would (focus moves, notifications go to the
// parent); answers why it does not fit, or nothing when it was done.
[[nodiscard]] std::string ApplyAction(HWND dialog, const UserAction &action);

// The action as an echo of it writes it (a refusal told to the person, a script's failure): a
// text aimed at a password edit reads "****", and so does a text typed for a control the prompt
// does not show, since it may have been meant for one.
[[nodiscard]] std::string DescribeAction(const Prompt &prompt, const UserAction &action);

} // namespace host::ui
