// A scripted user with a hand: steps of code that run on the open dialog at their place in the
// script, for what the action language has no word for, such as a click on one cell of a grid
// or typing into a cell's editor.
#pragma once

#include "kivo/edit/edit_fixture.h"
#include "kivo/edit/grid_ctrl.h"

#include <deque>
#include <functional>

namespace kivo_test {

class HandUser : public RecordingUser {
public:
  using Step = std::function<void(host::ui::HWND dialog)>;
  // Runs after the actions added so far, on the dialog then open.
  void hand(Step step);
  std::optional<host::ui::UserAction> nextAction(const host::ui::Prompt &prompt) override;

private:
  std::deque<std::pair<std::size_t, Step>> steps_;
  std::size_t served_ = 0;
};

// The grid of the dialog with that control id; the test fails without one.
[[nodiscard]] KivoGridCtrl &gridOf(host::ui::HWND dialog, int id);
// A mouse click on the centre of the grid's cell.
void clickCell(KivoGridCtrl &grid, int row, int column);
// Types the text into the grid's editor window of that id, which must be shown, over its text.
void typeInCell(KivoGridCtrl &grid, int editorId, const std::string &text);
// A mouse click on the label of the first shown item of the tree with the text.
void clickTreeItem(host::ui::HWND tree, const std::string &text);

// The test's user is a HandUser.
template <class Base> class HandTest : public ScriptedTest<Base> {
protected:
  void SetUp() override {
    ScriptedTest<Base>::SetUp();
    hand_ = std::make_shared<HandUser>();
    this->user_ = hand_;
    host::ui::SetUser(hand_);
  }
  void hand(HandUser::Step step) { hand_->hand(std::move(step)); }

  std::shared_ptr<HandUser> hand_;
};

} // namespace kivo_test
