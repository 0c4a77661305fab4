/*
 * Ties one scripted user to a test's life: the host asks the same object that the test later
 * checks for failures and leftover actions.
 */
#include "kivo/edit/edit_fixture.h"

#include "host/ui/message_box_script.h"
#include "host/ui/window_system.h"
#include "kivo/edit/command_editors.h"
#include "kivo/word/services/word_window_lock.h"

namespace kivo_test {

std::optional<host::ui::UserAction> RecordingUser::nextAction(const host::ui::Prompt &prompt) {
  // A dialog may ask many times in a row; comparing it with the last one asked about notes it
  // once, before the base class takes an action.
  if (prompt.kind == host::ui::PromptKind::Dialog && prompt.dialog != last_) {
    last_ = prompt.dialog;
    captions.push_back(host::ui::WindowTextOf(prompt.dialog));
    wordLocked.push_back(isWordWindowLocked());
  }
  return ScriptedUser::nextAction(prompt);
}

std::shared_ptr<RecordingUser> startScriptedUser() {
  auto user = std::make_shared<RecordingUser>();
  host::ui::SetUser(user);
  return user;
}

void finishScriptedUser(const RecordingUser &user) {
  for (const std::string &failure : user.failures())
    ADD_FAILURE() << failure;
  EXPECT_EQ(user.remaining(), 0U) << "actions of the script were left over";
  host::ui::ResetUser();
  installCommandEditors(KivoCommandEditors());
  enableWordWindowUpdates(1);
  host::ui::ResetWindows();
}

std::vector<unsigned> shownBoxIds() {
  std::vector<unsigned> ids;
  // A box without an id counts as 0, so there is one entry per box.
  for (const host::ui::ShownMessageBox &box : host::ui::ShownMessageBoxes())
    ids.push_back(box.messageId.value_or(0));
  return ids;
}

} // namespace kivo_test
