#include "host/ui/user.h"

#include "host/ui/menu.h"
#include "host/ui/message_box_script.h"
#include "host/ui/pickers.h"
#include "host/ui/snapshot.h"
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

} // namespace

std::string Prompt::describe() const {
  switch (kind) {
  case PromptKind::MessageBox:
    return box ? describeBox(*box) : std::string();
  case PromptKind::Picker:
    return picker ? describePicker(*picker) : std::string();
  case PromptKind::Menu:
    return menu ? describeMenu(*menu) : std::string();
  default:
    return Snapshot(dialog);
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

bool ScriptedUser::addScript(std::string_view script, std::string &error) {
  auto actions = parseUserScript(script, error);
  if (!actions)
    return false;
  for (UserAction &action : *actions)
    add(std::move(action));
  return true;
}

std::optional<UserAction> ScriptedUser::nextAction(const Prompt &) {
  std::lock_guard guard(mutex_);
  if (next_ == actions_.size())
    return std::nullopt;
  return actions_[next_++];
}

bool ScriptedUser::refused(const Prompt &prompt, const UserAction &action, const std::string &why) {
  std::lock_guard guard(mutex_);
  std::string where = action.line > 0 ? "line " + std::to_string(action.line) + ": " : "";
  failures_.push_back(where + action.describe() + ": " + why + "\n" + prompt.describe());
  return false;
}

void ScriptedUser::ended(const Prompt &prompt) {
  std::lock_guard guard(mutex_);
  if (failsWhenEnded_)
    failures_.push_back("the script ended while this was open:\n" + prompt.describe());
  else if (prompt.kind == PromptKind::Dialog)
    cancelled_.push_back(WindowTextOf(prompt.dialog));
}

void ScriptedUser::clear() {
  std::lock_guard guard(mutex_);
  actions_.clear();
  next_ = 0;
  failures_.clear();
  cancelled_.clear();
}

std::optional<UserAction> InteractiveUser::nextAction(const Prompt &prompt) {
  out_ << prompt.describe();
  for (;;) {
    out_ << "> " << std::flush;
    std::string line;
    if (!std::getline(in_, line))
      return std::nullopt;
    std::string error;
    std::optional<UserAction> action = parseUserAction(line, error);
    if (action)
      return action;
    if (!error.empty())
      out_ << error << "\n";
  }
}

bool InteractiveUser::refused(const Prompt &, const UserAction &action, const std::string &why) {
  out_ << action.describe() << ": " << why << "\n";
  return true;
}

void InteractiveUser::ended(const Prompt &) { out_ << "\n"; }

void SetUser(std::shared_ptr<User> user) {
  std::lock_guard guard(current().mutex);
  current().user = std::move(user);
}

std::shared_ptr<User> CurrentUser() {
  std::lock_guard guard(current().mutex);
  if (!current().user)
    current().user = std::make_shared<ScriptedUser>(false);
  return current().user;
}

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
