// The condition grid: its columns with and without the prompt column, reading rows from the
// bottom, the row checks, the blank row, the rules that tie the prompt mark to the operator and
// the value, and the context menu.
#include "host/ui/message_box_script.h"
#include "kivo/edit/condition_fixture.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/settings_lookup.h"

namespace kivo_test {
namespace {

using namespace host::ui;
using Rows = std::vector<std::string>;
using Ids = std::vector<unsigned>;

constexpr const char *kBlank = "Click here to add|=|Click here to add|";

std::vector<std::string> operators(KivoConditionGrid &grid) {
  std::vector<std::string> texts;
  CListBox *list = grid.gridColumn(1)->listBox();
  for (int item = 0; item < list->GetCount(); ++item)
    texts.push_back(list->GetText(item));
  return texts;
}

TEST_F(ConditionTest, ColumnsAndOperatorsOfTheGrid) {
  openDialog();
  ASSERT_EQ(grid().columnCount(), 4);
  EXPECT_EQ(grid().gridColumn(0)->tree()->GetDlgCtrlID(), KivoConditionGrid::kLeftTreeId);
  EXPECT_EQ(grid().gridColumn(2)->tree()->GetDlgCtrlID(), KivoConditionGrid::kRightTreeId);
  EXPECT_EQ(grid().gridColumn(2)->editBox()->GetDlgCtrlID(), KivoConditionGrid::kLiteralEditId);
  EXPECT_EQ(grid().gridColumn(3)->kind(), KivoGridColumn::kToggle);
  EXPECT_EQ(operators(grid()), (Rows{"=", "!=", "<", "<=", ">", ">=", "LIKE", "NOT LIKE", "IS"}));
  EXPECT_EQ(dialog_->getCombination(), "AND");
  EXPECT_TRUE(dialog_->selectCombination("OR"));
  EXPECT_FALSE(dialog_->selectCombination("XOR"));
  EXPECT_EQ(dialog_->getCombination(), "OR");
}

// Only exactly "true" hides the prompt column, and with it every prompt rule.
TEST_F(ConditionTest, ThePlexdeckSettingHidesThePromptColumn) {
  for (const char *value : {"True", "TRUE", "yes", ""}) {
    writeProfileSetting("Settings", "PlexdeckApplication", value);
    openDialog();
    EXPECT_EQ(grid().columnCount(), 4) << value;
    dialog_->DestroyWindow();
  }
  writeProfileSetting("Settings", "PlexdeckApplication", "true");
  openDialog();
  ASSERT_EQ(grid().columnCount(), 3);
  EXPECT_FALSE(grid().hasPromptColumn());
  addRow("Self\\Name", "=", "", true);
  addRow("Self", "IS", "Task");
  EXPECT_EQ(rows(), (Rows{"Self\\Name|=|", "Self|IS|Task"}));
  KivoString left, comparison, right;
  bool prompted = true;
  EXPECT_EQ(grid().getConditionRow(1, left, comparison, right, prompted), 1);
  EXPECT_FALSE(prompted);
  click(0, 1);
  EXPECT_EQ(operators(grid()).back(), "IS");
  EXPECT_TRUE(shownMessageIds().empty());
}

TEST_F(ConditionTest, RowsAreReadFromTheBottom) {
  openDialog();
  KivoString left, comparison, right;
  bool prompted = false;
  EXPECT_EQ(grid().getConditionRow(0, left, comparison, right, prompted), -1) << "no rows";
  addRow("Self\\Name", "=", "\"c3\"");
  addRow("Self\\Hours", ">", "", true);
  addRow("Self", "IS", "Milestone");
  EXPECT_EQ(grid().getConditionRow(0, left, comparison, right, prompted), 0);
  EXPECT_EQ(std::vector<std::string>({left.str(), comparison.str(), right.str()}),
            (Rows{"Self", "IS", "Milestone"}));
  EXPECT_FALSE(prompted);
  EXPECT_EQ(grid().getConditionRow(1, left, comparison, right, prompted), 1);
  EXPECT_EQ(left, "Self\\Hours");
  EXPECT_EQ(right, "");
  EXPECT_TRUE(prompted);
  EXPECT_EQ(grid().getConditionRow(2, left, comparison, right, prompted), 2);
  EXPECT_EQ(right, "\"c3\"");
  EXPECT_EQ(grid().getConditionRow(3, left, comparison, right, prompted), -1);
  // A blank row on top ends the reading.
  grid().putConditionRow(KivoConditionGrid::kBlankAtTop, "", "", "", false, -1);
  EXPECT_EQ(grid().getConditionRow(0, left, comparison, right, prompted), -1);
}

TEST_F(ConditionTest, RowChecks) {
  openDialog();
  struct Case {
    const char *left, *comparison, *right;
    bool prompted, valid;
  };
  const Case cases[] = {
      {"Self\\Name", "=", "\"a\"", false, true},
      {"Self\\Name", "=", "", true, true},
      {"Self\\Name", "=", "Click here to add", false, false},
      {"Click here to add", "<", "\"a\"", false, false},
      {"Click here to add", "=", "Click here to add", false, true}, // the blank row
      {"Click here to add", "!=", "Click here to add", false, false},
      {"Self\\Name", "LIKE", "", false, true},
  };
  for (const Case &c : cases) {
    addRow(c.left, c.comparison, c.right, c.prompted);
    EXPECT_EQ(grid().checkRow(grid().GetItemCount() - 1), c.valid) << c.left << c.comparison;
  }
  EXPECT_EQ(grid().firstInvalidRow(0, 0), 2);
  EXPECT_EQ(grid().firstInvalidRow(4, 0), 5);
  EXPECT_EQ(grid().firstInvalidRow(0, 2), -1);
  grid().removeBlankRows();
  EXPECT_EQ(grid().GetItemCount(), 6);
}

TEST_F(ConditionTest, BlankRowsAtEachSpecialPosition) {
  openDialog();
  grid().onCellCommitted();
  EXPECT_EQ(rows(), Rows{kBlank}) << "an empty grid gets its blank row";
  grid().onCellCommitted();
  EXPECT_EQ(rows().size(), 1U) << "one blank row is enough";
  grid().deleteAllRows();
  addRow("a", "=", "\"1\"");
  addRow("b", "=", "\"2\"");
  grid().selectRow(0);
  grid().putConditionRow(KivoConditionGrid::kBlankAfterCurrent, "", "", "", false, -1);
  grid().putConditionRow(KivoConditionGrid::kBlankAtEnd, "", "", "", false, -1);
  grid().putConditionRow(KivoConditionGrid::kBlankAtTop, "", "", "", false, -1);
  EXPECT_EQ(rows(), (Rows{kBlank, "a|=|\"1\"|", kBlank, "b|=|\"2\"|", kBlank}));
  // Blank rows are never the current row.
  EXPECT_EQ(grid().currentRow(), 0);
  grid().selectRow(3);
  grid().putConditionRow(KivoConditionGrid::kBlankAtCurrent, "", "", "", false, -1);
  EXPECT_EQ(rows()[3], kBlank);
  EXPECT_EQ(rows()[4], "b|=|\"2\"|");
  grid().removeBlankRows();
  EXPECT_EQ(rows(), (Rows{"a|=|\"1\"|", "b|=|\"2\"|"}));
  grid().onCellCommitted();
  EXPECT_EQ(rows().back(), kBlank);
}

TEST_F(ConditionTest, PromptRulesTieTheMarkToTheOperatorAndTheValue) {
  openDialog();
  addRow("Self", "IS", "Task");
  addRow("Self\\Name", "=", "\"abc\"");
  addRow("Self\\Hours", ">", "", true);
  // An IS row cannot be prompted.
  script("answer OK");
  click(0, 3);
  EXPECT_EQ(rows()[0], "Self|IS|Task|");
  // Marking a row empties its value.
  click(1, 3);
  EXPECT_EQ(rows()[1], "Self\\Name|=||x");
  // A prompted row's value does not open, and it cannot take "IS".
  script("answer OK");
  click(2, 2);
  EXPECT_FALSE(grid().gridColumn(2)->tree()->IsWindowVisible());
  click(2, 1);
  EXPECT_EQ(operators(grid()).size(), 8U);
  EXPECT_NE(operators(grid()).back(), "IS");
  EXPECT_TRUE(grid().gridColumn(1)->listBox()->IsWindowVisible());
  // Any other row gets "IS" back.
  click(0, 1);
  EXPECT_EQ(operators(grid()).back(), "IS");
  EXPECT_EQ(shownMessageIds(), (Ids{kMsgIsRowNotPrompted, kMsgPromptedValueNotEdited}));
  // Unmarking leaves the value empty: the row needs a value again.
  click(1, 3);
  EXPECT_EQ(rows()[1], "Self\\Name|=||");
}

TEST_F(ConditionTest, ChoosingAnOperatorEndsTheEditAndTellsTheDialog) {
  openDialog();
  addRow("Self\\Name", "=", "\"abc\"");
  click(0, 1);
  CListBox *list = grid().gridColumn(1)->listBox();
  ASSERT_TRUE(list->IsWindowVisible());
  EXPECT_TRUE(grid().isEditing());
  script("choose 1684 \"LIKE\"");
  // The script's action needs a prompt: the grid's list is chosen in a modal loop of the dialog.
  script("close");
  RunModalLoop(dialog_->m_hWnd);
  EXPECT_EQ(rows()[0], "Self\\Name|LIKE|\"abc\"|");
  EXPECT_FALSE(list->IsWindowVisible());
  EXPECT_FALSE(grid().isEditing());
  ASSERT_FALSE(dialog_->notices.empty());
  EXPECT_EQ(dialog_->notices.back(), std::make_pair(KivoConditionGrid::kOperatorChosenMessage, 0));
}

TEST_F(ConditionTest, TheContextMenuInsertsAndDeletesRows) {
  openDialog();
  const std::size_t menusBefore = ShownMenus().size();
  // On an empty grid, below the rows: only inserting.
  script("menu \"Insert a row\"");
  rightClick(-1, 0);
  EXPECT_EQ(rows(), Rows{kBlank});
  // The only row, blank: the second menu again, which has no Delete.
  script("menu \"Insert a row\"");
  rightClick(0, 0);
  EXPECT_EQ(rows(), (Rows{kBlank, kBlank}));
  grid().deleteAllRows();
  addRow("a", "=", "\"1\"");
  addRow("b", "=", "\"2\"");
  script("menu \"Delete the row\"");
  rightClick(1, 2);
  EXPECT_EQ(rows(), Rows{"a|=|\"1\"|"});
  // Deleting the last row leaves a blank row to add to.
  script("menu 4001");
  rightClick(0, 0);
  EXPECT_EQ(rows(), Rows{kBlank});
  // With rows, a click below them shows no menu.
  addRow("c", "=", "\"3\"");
  rightClick(-1, 0);
  // The menus shown: an empty grid's and the lone blank row's offer only inserting.
  const std::vector<ShownMenu> menus = ShownMenus();
  ASSERT_EQ(menus.size(), menusBefore + 4);
  std::vector<std::size_t> sizes;
  for (std::size_t shown = menusBefore; shown < menus.size(); ++shown)
    sizes.push_back(menus[shown].items.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 1, 2, 2}));
}

} // namespace
} // namespace kivo_test
