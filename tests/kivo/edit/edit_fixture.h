// Tests of the editors and dialogs: the word engine hosted as the running Word with the shipped
// resource library (the generator tests' fixture), and a scripted user who answers every dialog
// and box in order. A test fails when its script does not fit what opened or runs out.
#pragma once

#include "host/ui/user.h"
#include "kivo/generation/generator_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace kivo_test {

// The scripted user, who also notes the caption of each dialog it is asked about and whether
// Word's window was locked when the dialog first asked.
class RecordingUser : public host::ui::ScriptedUser {
public:
  std::optional<host::ui::UserAction> nextAction(const host::ui::Prompt &prompt) override;
  std::vector<std::string> captions;
  std::vector<int> wordLocked;

private:
  host::ui::HWND last_ = 0;
};

// Installs a new scripted user for a test; the test's end reports what did not fit its script
// and puts the editors, the Word-window lock and the windows back.
[[nodiscard]] std::shared_ptr<RecordingUser> startScriptedUser();
void finishScriptedUser(const RecordingUser &user);
// The message ids of the boxes shown so far, in order.
[[nodiscard]] std::vector<unsigned> shownBoxIds();

// The scripted user over a test fixture that hosts the engine (the generator tests' or one of
// theirs).
template <class Base> class ScriptedTest : public Base {
protected:
  void SetUp() override {
    Base::SetUp();
    user_ = startScriptedUser();
  }
  void TearDown() override {
    finishScriptedUser(*user_);
    Base::TearDown();
  }

  // Adds the actions of the script text.
  void script(const std::string &text) {
    std::string error;
    ASSERT_TRUE(user_->addScript(text, error)) << error;
  }
  [[nodiscard]] std::size_t actionsLeft() const { return user_->remaining(); }
  static std::vector<unsigned> shownMessageIds() { return shownBoxIds(); }

  std::shared_ptr<RecordingUser> user_;
};

using EditTest = ScriptedTest<GeneratorTest>;

} // namespace kivo_test
