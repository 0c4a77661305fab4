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

// The scripted user, who also notes the caption of each dialog it is asked about.
class RecordingUser : public host::ui::ScriptedUser {
public:
  std::optional<host::ui::UserAction> nextAction(const host::ui::Prompt &prompt) override;
  std::vector<std::string> captions;

private:
  host::ui::HWND last_ = 0;
};

class EditTest : public GeneratorTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Adds the actions of the script text.
  void script(const std::string &text);
  [[nodiscard]] std::size_t actionsLeft() const { return user_->remaining(); }
  // The message ids of the boxes shown so far, in order.
  static std::vector<unsigned> shownMessageIds();

  std::shared_ptr<RecordingUser> user_;
};

} // namespace kivo_test
