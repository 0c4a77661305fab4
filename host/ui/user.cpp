/*
 * Describes open prompts as text, takes actions from the current user, a queued script or a person
 * typing on a stream, and applies them to the open document. For each prompt nextAction yields one
 * action, refused answers whether to ask again, and ended hears that no more will come. The
 * current user and the document window are shared by all threads, each behind its own mutex, and
 * handed out as shared pointers, so a holder can go on using one that has been replaced.
 */
#include "host/ui/user.h"

#include "host/ui/menu.h"
#include "host/ui/message_box_script.h"
#include "host/ui/pickers.h"
#include "host/ui/snapshot.h"
#include "host/ui/window_system.h"
#include "host/win32/text_file.h"

#include <istream>
#include <mutex>
#include <ostream>

namespace host::ui {
namespace {

struct CurrentUserState {
  std::mutex mutex;
  std::shared_ptr<User> user;
};

CurrentUserState &current() {
  static CurrentUserState state;
  return state;
}

std::string quoted(const std::string &text) { return "\"" + text + "\""; }

std::string describeBox(const ShownMessageBox &box) {
  std::string buttons;
  for (int button : MessageBoxButtons(box.type))
    buttons += " " + answerName(button);
  return "message box " + quoted(box.caption) + ": " + box.text + "\n  buttons:" + buttons +
         " (default " + answerName(DefaultButton(box.type)) + ")\n";
}

std::string describePicker(const ShownPicker &picker) {
  if (picker.kind == PickerKind::Folder)
    return "folder picker " + quoted(picker.caption) + ": " + picker.prompt + "\n  starts at " +
           quoted(picker.initial) + "\n";
  std::string kind = picker.kind == PickerKind::SaveFile ? "save" : "open";
  std::string title = picker.caption.empty() ? "" : " " + quoted(picker.caption);
  return kind + " file picker" + title + ": starts at " + quoted(picker.initial) + " in " +
         quoted(picker.folder) + ", filter " + quoted(picker.filter) + "\n";
}

// Each item takes one line with its marks in a fixed order: id 12 with path A, MF_POPUP and
// MF_GRAYED gives 12 "A" > disabled.
std::string describeMenu(const ShownMenu &menu) {
  std::string text = "menu:\n";
  for (const ShownMenuItem &item : menu.items) {
    text += "  " + std::to_string(item.id) + " " + quoted(item.path);
    if (item.flags & MF_POPUP)
      text += " >";
    if (item.flags & MF_CHECKED)
      text += " checked";
    if (item.flags & (MF_GRAYED | MF_DISABLED))
      text += " disabled";
    text += "\n";
  }
  return text;
}

// What an empty line says to a box: the answer of a box with one button, its only button; a box
// with a choice keeps asking, and says why.
std::optional<UserAction> emptyLineAnswer(const ShownMessageBox &box, std::string &why) {
  const std::vector<int> buttons = MessageBoxButtons(box.type);
  if (buttons.size() == 1) {
    UserAction answer;
    answer.kind = ActionKind::Answer;
    answer.answer = buttons.front();
    return answer;
  }
  why = "the box asks for a choice: answer ";
  // Three buttons A, B and C read "A, B or C": the first gets no separator, the last gets " or ".
  for (std::size_t i = 0; i < buttons.size(); ++i)
    why += (i == 0 ? "" : i + 1 == buttons.size() ? " or " : ", ") + answerName(buttons[i]);
  return std::nullopt;
}

// The carriage return counts as blank because getline leaves it on lines that end in CR LF.
bool isBlank(const std::string &line) {
  return line.find_first_not_of(" \t\r") == std::string::npos;
}

} // namespace

std::string Prompt::describe(bool geometry) const {
  switch (kind) {
  case PromptKind::MessageBox:
    return box ? describeBox(*box) : std::string();
  case PromptKind::Picker:
    return picker ? describePicker(*picker) : std::string();
  case PromptKind::Menu:
    return menu ? describeMenu(*menu) : std::string();
  case PromptKind::Document: {
    const std::shared_ptr<DocumentWindow> window = CurrentDocumentWindow();
    return window ? window->describe() : "no document is open\n";
  }
  default:
    return geometry ? Snapshot(dialog) : CompactView(dialog);
  }
}

std::shared_ptr<ScriptedUser> ScriptedUser::fromText(std::string_view script, std::string &error) {
  auto user = std::make_shared<ScriptedUser>();
  return user->addScript(script, error) ? user : nullptr;
}

std::shared_ptr<ScriptedUser> ScriptedUser::fromFile(const std::filesystem::path &path,
                                                     std::string &error) {
  return host::win32::parseTextFile(path, error, &ScriptedUser::fromText);
}

void ScriptedUser::add(UserAction action) {
  std::lock_guard guard(mutex_);
  actions_.push_back(std::move(action));
}

// The whole script is parsed before the first action is queued, so a script with an error adds
// nothing.
bool ScriptedUser::addScript(std::string_view script, std::string &error) {
  auto actions = parseUserScript(script, error);
  if (!actions)
    return false;
  for (UserAction &action : *actions)
    add(std::move(action));
  return true;
}

// Actions stay in the list and only next_ advances, so a script added after the list ran out
// continues from there.
std::optional<UserAction> ScriptedUser::nextAction(const Prompt &) {
  std::lock_guard guard(mutex_);
  // Help is for a person reading; a script that asks for it goes on.
  while (next_ < actions_.size() && actions_[next_].kind == ActionKind::Help)
    ++next_;
  if (next_ == actions_.size())
    return std::nullopt;
  return actions_[next_++];
}

bool ScriptedUser::refused(const Prompt &prompt, const UserAction &action, const std::string &why) {
  std::lock_guard guard(mutex_);
  std::string where = action.line > 0 ? "line " + std::to_string(action.line) + ": " : "";
  failures_.push_back(where + DescribeAction(prompt, action) + ": " + why + "\n" +
                      prompt.describe());
  return false;
}

// Records what the script left open: a failure with the prompt's description when failsWhenEnded_
// is set, otherwise the window text of a dialog in cancelled_. Without that flag other prompts
// leave no record.
void ScriptedUser::ended(const Prompt &prompt) {
  std::lock_guard guard(mutex_);
  // A script ends in the document as a person's work does: nothing is left waiting.
  if (prompt.kind == PromptKind::Document)
    return;
  if (failsWhenEnded_)
    failures_.push_back("the script ended while this was open:\n" + prompt.describe());
  else if (prompt.kind == PromptKind::Dialog)
    cancelled_.push_back(WindowTextOf(prompt.dialog));
}

void ScriptedUser::clear() {
  std::lock_guard guard(mutex_);
  actions_.clear();
  // The position must go back with the list: left at 3 with one new action, it would miss the size
  // test in nextAction and index past the end.
  next_ = 0;
  failures_.clear();
  cancelled_.clear();
}

std::optional<UserAction> InteractiveUser::nextAction(const Prompt &prompt) {
  out_ << prompt.describe(geometry_);
  // A session that begins in a dialog (`kivo menu 8` opens Add Command at once) would take the
  // person's first typing for the dialog's.
  if (!viewShown_ && prompt.kind == PromptKind::Dialog && GetClassName(prompt.dialog) != WC_FRAME &&
      CurrentDocumentWindow() != nullptr)
    out_ << "a dialog is open over the document: the actions go to its controls; escape or "
            "\"Cancel\" closes it and the document takes them\n";
  // Set whatever the first prompt was, so the notice above can appear on the first call only.
  viewShown_ = true;
  for (;;) {
    out_ << "> " << std::flush;
    std::string line;
    if (!std::getline(in_, line))
      return std::nullopt;
    std::string error;
    std::optional<UserAction> action = parseUserAction(line, error);
    // A blank line at a message box replaces whatever the parser made of it. With several buttons
    // the action becomes empty, and the reason is printed below before asking again.
    if (prompt.kind == PromptKind::MessageBox && prompt.box != nullptr && isBlank(line))
      action = emptyLineAnswer(*prompt.box, error);
    if (action && action->kind == ActionKind::Help) {
      const std::string help = ActionHelp(action->text);
      out_ << (help.empty() ? "no action is named " + action->text + "\n" : help);
      continue;
    }
    if (action)
      return action;
    if (!error.empty())
      out_ << error << "\n";
  }
}

bool InteractiveUser::refused(const Prompt &prompt, const UserAction &action,
                              const std::string &why) {
  out_ << DescribeAction(prompt, action) << ": " << why << "\n";
  return true;
}

void InteractiveUser::ended(const Prompt &) { out_ << "\n"; }

namespace {

struct CurrentDocumentState {
  std::mutex mutex;
  std::shared_ptr<DocumentWindow> window;
};

CurrentDocumentState &currentDocument() {
  static CurrentDocumentState state;
  return state;
}

} // namespace

void SetDocumentWindow(std::shared_ptr<DocumentWindow> window) {
  std::lock_guard guard(currentDocument().mutex);
  currentDocument().window = std::move(window);
}

std::shared_ptr<DocumentWindow> CurrentDocumentWindow() {
  std::lock_guard guard(currentDocument().mutex);
  return currentDocument().window;
}

// Answers false when a Close action stopped the loop, and true when the user had no more actions
// or a refusal ended it; ended is called in the latter two cases only.
bool RunDocumentLoop() {
  const Prompt prompt{PromptKind::Document, 0, nullptr, nullptr, nullptr};
  for (;;) {
    // The user is fetched again each turn, so one set during an action takes over from the next.
    std::shared_ptr<User> user = CurrentUser();
    std::optional<UserAction> action = user->nextAction(prompt);
    if (!action) {
      user->ended(prompt);
      return true;
    }
    if (action->kind == ActionKind::Close)
      return false;
    const std::shared_ptr<DocumentWindow> window = CurrentDocumentWindow();
    std::string fault;
    if (window == nullptr)
      fault = "no document is open";
    else if (IsDocumentAction(action->kind) || action->kind == ActionKind::Menu ||
             action->kind == ActionKind::Type || action->kind == ActionKind::Key)
      fault = window->apply(*action);
    else if (action->kind == ActionKind::Answer)
      fault = "no message box is open";
    else
      fault = "no dialog is open: the document takes type, key, save, save-as, goto, "
              "goto-command, paragraph-start, paragraph-end, select-to, menu and close";
    // An empty fault means the action was applied. Otherwise refused chooses: true goes round for
    // another action, as for a person who can correct the typing, and false ends the loop.
    if (!fault.empty() && !user->refused(prompt, *action, fault)) {
      user->ended(prompt);
      return true;
    }
  }
}

void SetUser(std::shared_ptr<User> user) {
  std::lock_guard guard(current().mutex);
  current().user = std::move(user);
}

// With no user set, an empty script is installed, so callers get a non-null user whose nextAction
// has nothing to give.
std::shared_ptr<User> CurrentUser() {
  std::lock_guard guard(current().mutex);
  if (!current().user)
    current().user = std::make_shared<ScriptedUser>(false);
  return current().user;
}

// Check and replacement happen under one lock. A user of another kind, such as an interactive one,
// is replaced by a new empty script, so calling this can change the current user.
std::shared_ptr<ScriptedUser> CurrentScript() {
  std::lock_guard guard(current().mutex);
  auto script = std::dynamic_pointer_cast<ScriptedUser>(current().user);
  if (!script) {
    script = std::make_shared<ScriptedUser>(false);
    current().user = script;
  }
  return script;
}

void ResetUser() { SetUser(nullptr); }

} // namespace host::ui
