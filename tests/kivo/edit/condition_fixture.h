// Tests of the condition grid and the predicate editor: a dialog on the LIMIT dialog's layout
// that holds the real condition grid and notes what the grid tells it, over templates of the
// "Plan" domain and of the test folder, with the scripted user answering boxes and menus.
#pragma once

#include "kivo/edit/condition_grid_dialog.h"
#include "kivo/edit/edit_fixture.h"
#include "kivo/edit/hand_user.h"
#include "kivo/generation/linked_report_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace kivo_test {

class ConditionTestDialog : public KivoConditionGridDialog {
public:
  ConditionTestDialog();
  bool OnInitDialog() override;
  // The grid's notices: message and wParam.
  std::vector<std::pair<host::ui::UINT, int>> notices;
  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  host::ui::LRESULT onNotice(host::ui::UINT message, host::ui::WPARAM wParam);
  host::ui::LRESULT onLeaf(host::ui::WPARAM wParam, host::ui::LPARAM);
  host::ui::LRESULT onExpand(host::ui::WPARAM wParam, host::ui::LPARAM);
  host::ui::LRESULT onOperator(host::ui::WPARAM wParam, host::ui::LPARAM);
};

class ConditionTest : public HandTest<LinkedReportTest> {
protected:
  void SetUp() override;
  void TearDown() override;

  // The Plan template "Plan.docx": "Tasks: [OPEN][MASTER][REPEAT]- x;[ENDREP][ENDMAST]" whose
  // OPEN is the project Proj and whose REPEAT ranges over its tasks as Jobs; the insertion point
  // is inside the REPEAT.
  void makePlanTemplate();
  void openDialog();
  KivoConditionGrid &grid() { return dialog_->conditionGrid(); }
  // Each row as "left|operator|right|prompt".
  [[nodiscard]] std::vector<std::string> rows();
  void addRow(const std::string &left, const std::string &comparison, const std::string &right,
              bool prompted = false);
  void click(int row, int column);
  // A right click at the cell's centre (a negative row: below the rows).
  void rightClick(int row, int column);
  // Clicks a cell of the condition grid of the dialog open then, before the next action.
  void clickCellThen(int row, int column);

  std::unique_ptr<ConditionTestDialog> dialog_;
};

} // namespace kivo_test
