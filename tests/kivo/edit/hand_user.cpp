/*
 * Mixes callbacks into a scripted user's actions and drives single controls by window messages. A
 * queued step carries the count of actions that must be served first; each dialog prompt runs the
 * steps that are due before the next action is fetched. The free functions are what such a step
 * calls with the dialog handle it receives, and they report a missing target as a test failure or
 * an exception.
 */
#include "kivo/edit/hand_user.h"

#include "host/ui/tree_control.h"
#include "host/ui/window_system.h"

#include <cstring>

#include <gtest/gtest.h>

namespace kivo_test {

using namespace host::ui;

// The place is the total of actions scripted so far: with 1 served and 2 remaining, the step waits
// until served_ is 3.
void HandUser::hand(Step step) { steps_.emplace_back(served_ + remaining(), std::move(step)); }

std::optional<UserAction> HandUser::nextAction(const Prompt &prompt) {
  while (prompt.kind == PromptKind::Dialog && !steps_.empty() && steps_.front().first <= served_ &&
         IsWindow(prompt.dialog)) {
    Step step = std::move(steps_.front().second);
    // Popped before it runs, so a step that opens a prompt of its own cannot be started twice.
    steps_.pop_front();
    step(prompt.dialog);
  }
  std::optional<UserAction> action = RecordingUser::nextAction(prompt);
  // Running out of actions leaves the count alone.
  if (action)
    ++served_;
  return action;
}

KivoGridCtrl &gridOf(HWND dialog, int id) {
  auto *grid = dynamic_cast<KivoGridCtrl *>(CWnd::FromHandle(GetDlgItem(dialog, id)));
  if (grid == nullptr)
    throw std::runtime_error("the dialog has no grid " + std::to_string(id));
  return *grid;
}

void clickCell(KivoGridCtrl &grid, int row, int column) {
  const RECT cell = grid.cellRect(row, column);
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                   MAKELPARAM(static_cast<WORD>((cell.left + cell.right) / 2),
                              static_cast<WORD>((cell.top + cell.bottom) / 2)));
}

void typeInCell(KivoGridCtrl &grid, int editorId, const std::string &text) {
  for (HWND child : GetChildren(grid.m_hWnd)) {
    if (GetDlgCtrlID(child) != editorId || !IsWindowVisible(child))
      continue;
    SetFocus(child);
    SendMessage(child, EM_SETSEL, 0, -1);
    // Through unsigned char, so a byte above 127 is not sign-extended.
    for (const char character : text)
      SendMessage(child, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(character)));
    return;
  }
  ADD_FAILURE() << "no editor " << editorId << " is shown in the grid";
}

void clickTreeItem(HWND tree, const std::string &text) {
  for (auto item = static_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT)); item;
       item = static_cast<HTREEITEM>(
           SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, static_cast<LPARAM>(item)))) {
    if (GetTreeItemText(tree, item) != text)
      continue;
    // TVM_GETITEMRECT reads the item handle from the start of the rectangle it then fills.
    RECT label;
    std::memcpy(static_cast<void *>(&label), &item, sizeof item);
    SendMessage(tree, TVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&label));
    const LPARAM at = MAKELPARAM(static_cast<WORD>((label.left + label.right) / 2),
                                 static_cast<WORD>((label.top + label.bottom) / 2));
    SendMessage(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
    // The press alone may have closed the dialog and its tree.
    if (IsWindow(tree))
      SendMessage(tree, WM_LBUTTONUP, 0, at);
    return;
  }
  ADD_FAILURE() << "the tree shows no item \"" << text << "\"";
}

} // namespace kivo_test
