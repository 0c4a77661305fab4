/*
 * Shows conditions in a three-column grid in which the attribute and operator are fixed and the
 * value is typed in place. putRow stores a marker text in place of an empty value, and hasValue
 * and firstRowWithoutValue recognise missing values by that marker. A value being typed reaches
 * its cell when the edit box loses focus or closeValueEditor is called.
 */
#include "kivo/edit/prompt_grid.h"

#include "host/ui/colours.h"
#include "host/ui/control_classes.h"
#include "kivo/foundation/messages.h"

#include <algorithm>

using namespace host::ui;

namespace {

constexpr COLORREF kDarkRed = 191;
constexpr int kColumnWidth = 145;

} // namespace

// Three columns of kColumnWidth overflow a narrower grid, which would then scroll sideways as soon
// as the value's editor opens; there each column takes a third of the grid instead.
int KivoPromptGrid::fittedColumnWidth() const {
  // A grid 300 wide gives 100 less kColumnMargin; the full 145 is used once the width reaches
  // three times the sum of 145 and kColumnMargin.
  const int third = static_cast<int>(host::ui::GetClientRect(m_hWnd).width()) / 3 - kColumnMargin;
  return std::min(kColumnWidth, third);
}

void KivoPromptGrid::initColumns() {
  const int width = fittedColumnWidth();
  insertColumn(kAttribute, loadString(kMsgConditionAttributeTitle), LVCFMT_CENTER, width,
               kAttribute, KivoGridColumn::kReadOnly, kBlack, -1, -1, -1);
  insertColumn(kOperator, loadString(kMsgConditionOperatorTitle), LVCFMT_CENTER, width,
               kOperator, KivoGridColumn::kReadOnly, kDarkRed, -1, -1, -1);
  insertColumn(kValue, loadString(kMsgConditionValueTitle), LVCFMT_CENTER, width, kValue,
               KivoGridColumn::kEditBox, kBlack, kValueEditId, -1, -1);
  fitColumns();
}

void KivoPromptGrid::editCell(int row, int column) {
  hideEditors();
  KivoGridCtrl::editCell(row, column);
}

bool KivoPromptGrid::hasValue(int row, int) { return cellText(row, kValue) != kGridClickToAdd; }

int KivoPromptGrid::getRow(int row, KivoString &attribute, KivoString &op,
                           KivoString &value) const {
  // On -1 the three output texts are left as they were.
  if (row < 0 || row >= GetItemCount())
    return -1;
  attribute = cellText(row, kAttribute);
  op = cellText(row, kOperator);
  value = cellText(row, kValue);
  return row;
}

void KivoPromptGrid::putRow(int row, const KivoString &attribute, const KivoString &op,
                            const KivoString &value) {
  // The row that setCell returns, not the one passed in, takes the other two cells.
  const int inserted = setCell(row, kAttribute, attribute, -1);
  setCell(inserted, kOperator, op, -1);
  setCell(inserted, kValue, value.isEmpty() ? KivoString(kGridClickToAdd) : value, -1);
}

int KivoPromptGrid::firstRowWithoutValue(int first, int end) {
  // The end is exclusive: with five rows, first 2 and end 0 test rows 2, 3 and 4.
  const int last = end == 0 ? GetItemCount() : end;
  for (int row = first; row < last; ++row)
    if (!hasValue(row, 0))
      return row;
  return -1;
}

bool KivoPromptGrid::closeValueEditor() {
  const KivoGridColumn *value = gridColumn(kValue);
  if (value == nullptr || value->editBox() == nullptr || !value->editBox()->IsWindowVisible())
    return false;
  endEdit(kValue);
  return true;
}

// A box that is already hidden is skipped, so a focus loss that follows closing writes nothing.
void KivoPromptGrid::onValueEditLostFocus() {
  const KivoGridColumn *value = gridColumn(kValue);
  if (value != nullptr && value->editBox() != nullptr && value->editBox()->IsWindowVisible())
    endEdit(kValue);
}

// Only the value cells take clicks; the attribute and operator stay as the condition has them.
LRESULT KivoPromptGrid::onLeftButtonDown(WPARAM, LPARAM lParam) {
  const POINT point = PointOf(lParam);
  int row = -1;
  int column = -1;
  if (!hitTest(point.x, point.y, row, column) || column != kValue)
    return 0;
  // The control handles the click first, so its selection is up to date when GetSelectedCount is
  // asked; clicks elsewhere return above without reaching it.
  Default();
  setCurrentRow(row);
  if (GetSelectedCount() > 0)
    editCell(row, column);
  fitColumns();
  return 0;
}

const MessageMap *KivoPromptGrid::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(KivoGridCtrl::GetMessageMap())
          .control(EN_KILLFOCUS, kValueEditId, &KivoPromptGrid::onValueEditLostFocus)
          .on(WM_LBUTTONDOWN, &KivoPromptGrid::onLeftButtonDown);
  return &map;
}
