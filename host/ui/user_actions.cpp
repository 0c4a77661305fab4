// What each action of the scripted user does to an open dialog, as a person's mouse and
// keyboard would: the focus moves first (with its notices), then the control hears the click,
// the characters or the choice, and tells its parent.
#include "host/ui/user.h"

#include "host/ui/accelerators.h"
#include "host/ui/common_controls.h"
#include "host/ui/control_classes.h"
#include "host/ui/dialog.h"
#include "host/ui/frame.h"
#include "host/ui/list_control.h"
#include "host/ui/menu.h"
#include "host/ui/message_box.h"
#include "host/ui/toolbar.h"
#include "host/ui/tree_control.h"

#include <algorithm>
#include <cstring>

namespace host::ui {
namespace {

std::string nameOf(const ControlRef &control) {
  return control.id ? "control " + std::to_string(*control.id)
                    : "control \"" + control.text.value_or("") + "\"";
}

// The control an action names, or why there is none a person could use.
bool isControl(HWND window, const ControlRef &control) {
  const int id = GetDlgCtrlID(window) == 0xFFFF ? -1 : GetDlgCtrlID(window);
  return control.id
             ? id == *control.id
             : WithoutMnemonics(GetWindowTextString(window)) == WithoutMnemonics(*control.text);
}

// The controls on the dialog's pages (child dialogs, such as a tab's pages), depth first.
void findOnPages(HWND window, const ControlRef &control, std::vector<HWND> &found) {
  for (HWND child : GetChildren(window)) {
    if (GetClassName(child) != WC_DIALOG)
      continue;
    for (HWND item : GetChildren(child))
      if (isControl(item, control))
        found.push_back(item);
    findOnPages(child, control, found);
  }
}

// The windows that controls lay over themselves (a grid's cell editors), depth first.
void findInControls(HWND window, const ControlRef &control, std::vector<HWND> &found) {
  for (HWND child : GetChildren(window)) {
    if (GetClassName(child) == WC_DIALOG)
      continue;
    for (HWND item : GetChildren(child))
      if (isControl(item, control))
        found.push_back(item);
    findInControls(child, control, found);
  }
}

// A label's text as a person reads it: no '&' marks, no closing colon, no blanks around.
std::string labelText(const std::string &text) {
  std::string label = WithoutMnemonics(text);
  while (!label.empty() && (label.back() == ':' || label.back() == ' '))
    label.pop_back();
  const std::size_t first = label.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : label.substr(first);
}

// The control a static text labels: the next window after it, group boxes passed over, unless
// another static text comes first; a dialog's tab order puts a label before its control.
HWND labelledControl(const std::vector<HWND> &windows, const std::string &label) {
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (GetClassName(windows[i]) != WC_STATIC ||
        labelText(GetWindowTextString(windows[i])) != labelText(label))
      continue;
    for (std::size_t next = i + 1; next < windows.size(); ++next) {
      const std::string className = GetClassName(windows[next]);
      const bool group =
          className == WC_BUTTON && (GetWindowStyle(windows[next]) & BS_TYPEMASK) == BS_GROUPBOX;
      if (className == WC_STATIC)
        break;
      if (!group)
        return windows[next];
    }
  }
  return 0;
}

// The dialog's own control first; else one on a page, the page in view before hidden ones;
// else one that a control lays over itself, a shown one first; else, for a text, the control
// that a static text of the dialog or its shown pages labels so.
HWND locateControl(HWND dialog, const ControlRef &control) {
  HWND found = 0;
  for (HWND child : GetChildren(dialog)) {
    if (isControl(child, control)) {
      found = child;
      break;
    }
  }
  // A static text named by its text stands for the control it labels.
  if (found != 0 && control.text && GetClassName(found) == WC_STATIC)
    if (HWND labelled = labelledControl(GetChildren(dialog), *control.text))
      found = labelled;
  if (found == 0) {
    std::vector<HWND> onPages;
    findOnPages(dialog, control, onPages);
    const auto visible = std::find_if(onPages.begin(), onPages.end(), IsWindowVisible);
    found = visible != onPages.end() ? *visible : onPages.empty() ? 0 : onPages.front();
  }
  if (found == 0) {
    std::vector<HWND> inControls;
    findInControls(dialog, control, inControls);
    const auto visible = std::find_if(inControls.begin(), inControls.end(), IsWindowVisible);
    found = visible != inControls.end() ? *visible : inControls.empty() ? 0 : inControls.front();
  }
  if (found == 0 && control.text) {
    found = labelledControl(GetChildren(dialog), *control.text);
    for (HWND page : GetChildren(dialog))
      if (found == 0 && GetClassName(page) == WC_DIALOG && IsWindowVisible(page))
        found = labelledControl(GetChildren(page), *control.text);
  }
  return found;
}

HWND findControl(HWND dialog, const ControlRef &control, std::string &fault) {
  const HWND found = locateControl(dialog, control);
  if (found == 0)
    fault = "the dialog has no " + nameOf(control);
  else if (!IsWindowVisible(found))
    fault = nameOf(control) + " is hidden";
  else if (!IsWindowEnabled(found))
    fault = nameOf(control) + " is disabled";
  return fault.empty() ? found : 0;
}

void typeText(HWND edit, const std::string &text) {
  for (const std::string &character : SplitCharacters(text)) {
    // Characters arrive as code points, as WM_CHAR carries them.
    auto byte = static_cast<unsigned char>(character[0]);
    char32_t code = character.size() == 1   ? byte
                    : character.size() == 2 ? byte & 0x1F
                    : character.size() == 3 ? byte & 0x0F
                                            : byte & 0x07;
    for (std::size_t i = 1; i < character.size(); ++i)
      code = (code << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    if (!IsWindow(edit))
      return;
    SendMessage(edit, WM_CHAR, code);
  }
}

std::string itemText(HWND control, bool combo, int index) {
  LRESULT length = SendMessage(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, index);
  if (length < 0)
    return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
              reinterpret_cast<LPARAM>(text.data()));
  text.pop_back();
  return text;
}

// The index of the item the action names; -1 with a fault when there is none.
int findItem(HWND control, bool combo, const UserAction &action, std::string &fault) {
  const auto count = static_cast<int>(SendMessage(control, combo ? CB_GETCOUNT : LB_GETCOUNT));
  if (action.index) {
    if (*action.index < count)
      return *action.index;
  } else {
    for (int i = 0; i < count; ++i)
      if (itemText(control, combo, i) == action.text)
        return i;
  }
  fault = nameOf(action.control) + " has no item " +
          (action.index ? "#" + std::to_string(*action.index) : "\"" + action.text + "\"");
  // The items it has, so that the next try names one of them.
  fault += count == 0 ? "; it has none" : "; its items:";
  for (int i = 0; i < count; ++i)
    fault += (i == 0 ? " \"" : ", \"") + itemText(control, combo, i) + "\"";
  return -1;
}

POINT centreOf(const RECT &rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Mouse messages go to the window holding the capture, in its own coordinates.
void mouse(HWND control, UINT message, WPARAM keys, POINT point) {
  HWND target = GetCapture() ? GetCapture() : control;
  if (target != control) {
    const RECT from = GetWindowRect(control);
    const RECT to = GetWindowRect(target);
    point = {point.x + from.left - to.left, point.y + from.top - to.top};
  }
  SendMessage(target, message, keys, LParamOf(point));
}

void clickAt(HWND control, POINT point, bool twice) {
  mouse(control, WM_LBUTTONDOWN, MK_LBUTTON, point);
  if (!IsWindow(control))
    return;
  mouse(control, WM_LBUTTONUP, 0, point);
  if (twice && IsWindow(control)) {
    mouse(control, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    if (IsWindow(control))
      mouse(control, WM_LBUTTONUP, 0, point);
  }
}

std::string itemName(const UserAction &action, const std::string &text) {
  return action.index && text.empty() ? "#" + std::to_string(*action.index) : "\"" + text + "\"";
}

// A tree item a person can see: by its text (the first on the rows shown) or #N on those rows.
HTREEITEM shownTreeItem(HWND tree, const std::string &text, std::optional<int> index,
                        const UserAction &action, std::string &fault) {
  int at = 0;
  for (auto item = static_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT)); item;
       item = static_cast<HTREEITEM>(
           SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, static_cast<LPARAM>(item))),
            ++at) {
    if (index ? at == *index : text == GetTreeItemText(tree, item))
      return item;
  }
  fault = nameOf(action.control) + " shows no item " + itemName(action, index ? "" : text);
  return 0;
}

std::optional<RECT> treeLabel(HWND tree, HTREEITEM item) {
  RECT rect;
  std::memcpy(static_cast<void *>(&rect), &item, sizeof item);
  if (!SendMessage(tree, TVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect)))
    return std::nullopt;
  return rect;
}

// Opens or closes the item's branch: the expand button when the tree shows one, else a
// double-click on the label, as a person without buttons would.
void expandItem(HWND tree, HTREEITEM item, bool expand) {
  const bool expanded = SendMessage(tree, TVM_GETITEMSTATE, item, TVIS_EXPANDED) != 0;
  if (expanded == expand)
    return;
  SendMessage(tree, TVM_ENSUREVISIBLE, 0, static_cast<LPARAM>(item));
  const RECT label = *treeLabel(tree, item);
  const int images = SendMessage(tree, TVM_GETIMAGELIST, TVSIL_NORMAL) ? 18 : 0;
  POINT button{label.left - images - static_cast<int>(SendMessage(tree, TVM_GETINDENT)) / 2,
               (label.top + label.bottom) / 2};
  TVHITTESTINFO hit;
  hit.pt = button;
  SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (hit.hItem == item && (hit.flags & TVHT_ONITEMBUTTON))
    clickAt(tree, button, false);
  else
    clickAt(tree, centreOf(label), true);
}

// The item a path of texts joined by " > " names ("Self > SimpleName"), opening the branches
// on the way as a person would; 0 when a step is missing.
HTREEITEM itemOnPath(HWND tree, const std::string &path) {
  constexpr std::string_view kStep = " > ";
  HTREEITEM parent = 0;
  for (std::size_t start = 0;;) {
    const std::size_t end = path.find(kStep, start);
    const std::string text = path.substr(start, end - start);
    if (parent != 0)
      expandItem(tree, parent, true);
    auto item = static_cast<HTREEITEM>(
        parent ? SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, static_cast<LPARAM>(parent))
               : SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT));
    while (item != 0 && GetTreeItemText(tree, item) != text)
      item = static_cast<HTREEITEM>(
          SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, static_cast<LPARAM>(item)));
    if (item == 0 || end == std::string::npos)
      return item;
    parent = item;
    start = end + kStep.size();
  }
}

std::string chooseInTree(HWND tree, const UserAction &action, bool twice) {
  std::string fault;
  HTREEITEM item = shownTreeItem(tree, action.text, action.index, action, fault);
  // A path reaches an item in a closed branch.
  if (item == 0 && !action.index && action.text.find(" > ") != std::string::npos)
    item = itemOnPath(tree, action.text);
  if (item == 0)
    return fault;
  SendMessage(tree, TVM_ENSUREVISIBLE, 0, static_cast<LPARAM>(item));
  clickAt(tree, centreOf(*treeLabel(tree, item)), twice);
  return {};
}

std::string expandInTree(HWND tree, const UserAction &action) {
  std::string fault;
  HTREEITEM item = shownTreeItem(tree, action.text, action.index, action, fault);
  if (item == 0)
    return fault;
  expandItem(tree, item, action.kind == ActionKind::Expand);
  return {};
}

std::string dragInTree(HWND tree, const UserAction &action) {
  std::string fault;
  HTREEITEM from = shownTreeItem(tree, action.text, std::nullopt, action, fault);
  HTREEITEM to = from ? shownTreeItem(tree, action.target, std::nullopt, action, fault) : 0;
  if (to == 0)
    return fault;
  const POINT start = centreOf(*treeLabel(tree, from));
  mouse(tree, WM_LBUTTONDOWN, MK_LBUTTON, start);
  mouse(tree, WM_MOUSEMOVE, MK_LBUTTON, {start.x + DRAG_DISTANCE, start.y});
  std::optional<RECT> target = IsWindow(tree) ? treeLabel(tree, to) : std::nullopt;
  if (!target)
    return "the drop target went away during the drag";
  // A quarter of the row from its top or its bottom: clearly in that half.
  const POINT drop{(target->left + target->right) / 2,
                   action.above ? target->top + target->height() / 4
                                : target->bottom - 1 - target->height() / 4};
  mouse(tree, WM_MOUSEMOVE, MK_LBUTTON, drop);
  mouse(tree, WM_LBUTTONUP, 0, drop);
  return {};
}

// A right click: the control's context menu, on the item when one is named.
std::string contextMenu(HWND control, const UserAction &action) {
  POINT point = centreOf(GetClientRect(control));
  if (action.index || !action.text.empty()) {
    if (GetClassName(control) != WC_TREEVIEW)
      return nameOf(action.control) + " is not a tree";
    std::string fault;
    HTREEITEM item = shownTreeItem(control, action.text, action.index, action, fault);
    if (item == 0)
      return fault;
    SendMessage(control, TVM_ENSUREVISIBLE, 0, static_cast<LPARAM>(item));
    point = centreOf(*treeLabel(control, item));
  }
  const RECT origin = GetWindowRect(control);
  SendMessage(control, WM_CONTEXTMENU, control,
              LParamOf({point.x + origin.left, point.y + origin.top}));
  return {};
}

// A toolbar's button by its place among the buttons or its tooltip, clicked.
std::string chooseButton(HWND toolbar, const UserAction &action) {
  const auto count = static_cast<int>(SendMessage(toolbar, TB_BUTTONCOUNT));
  const auto *bar = dynamic_cast<const CToolBar *>(GetWindowObject(toolbar));
  const CFrameWnd *frame = bar ? bar->GetParentFrame() : nullptr;
  for (int i = 0; i < count; ++i) {
    TBBUTTON button;
    SendMessage(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
    if (button.fsStyle & TBSTYLE_SEP)
      continue;
    const bool named = action.index ? i == *action.index
                                    : frame != nullptr && frame->GetToolTipText(static_cast<UINT>(
                                                              button.idCommand)) == action.text;
    if (!named)
      continue;
    if (!(button.fsState & TBSTATE_ENABLED))
      return "the toolbar button " + itemName(action, action.text) + " is disabled";
    RECT rect;
    SendMessage(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
    clickAt(toolbar, centreOf(rect), false);
    return {};
  }
  return nameOf(action.control) + " has no button " + itemName(action, action.text);
}

// A key press as the window's message loop delivers it: the frame's accelerators first, then
// the focused control (or the window itself).
std::string pressKey(HWND window, const UserAction &action) {
  std::string fault;
  const std::optional<ACCEL> key = parseAcceleratorKey(action.text, fault);
  if (!key)
    return fault;
  const HWND focus = GetFocus();
  MSG message;
  message.hwnd = IsChildOrSelf(window, focus) ? focus : window;
  message.message = (key->fVirt & FALT) ? WM_SYSKEYDOWN : WM_KEYDOWN;
  message.wParam = key->key;
  const std::pair<int, unsigned char> modifiers[] = {{static_cast<int>(VK_CONTROL), FCONTROL},
                                                     {static_cast<int>(VK_SHIFT), FSHIFT},
                                                     {static_cast<int>(VK_MENU), FALT}};
  for (const auto &[code, bit] : modifiers)
    SetKeyState(code, (key->fVirt & bit) != 0);
  auto *frame = dynamic_cast<CFrameWnd *>(GetWindowObject(window));
  if (frame == nullptr)
    frame = GetParentFrame(message.hwnd);
  if (frame == nullptr || !frame->PreTranslateMessage(&message))
    SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
  for (const auto &[code, bit] : modifiers)
    SetKeyState(code, false);
  return {};
}

std::string chooseInList(HWND list, const UserAction &action, bool twice) {
  const auto count = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT));
  int row = -1;
  for (int i = 0; i < count && row < 0; ++i)
    if (action.index ? i == *action.index : action.text == GetListItemText(list, i, 0))
      row = i;
  if (row < 0)
    return nameOf(action.control) + " has no row " + itemName(action, action.text);
  SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), 0);
  RECT rect;
  rect.left = LVIR_LABEL;
  SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
  // A person clicks the part of the row in view.
  rect.left = std::max<LONG>(rect.left, 0);
  rect.right = std::min<LONG>(rect.right, GetClientRect(list).right);
  // The double-click on a row its first press has already chosen (the page sends that press as
  // a choice of its own) is its second press only: choosing the row again would act twice.
  const bool chosen =
      (SendMessage(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) &
       LVIS_SELECTED) != 0;
  if (twice && chosen) {
    mouse(list, WM_LBUTTONDBLCLK, MK_LBUTTON, centreOf(rect));
    if (IsWindow(list))
      mouse(list, WM_LBUTTONUP, 0, centreOf(rect));
    return {};
  }
  clickAt(list, centreOf(rect), twice);
  return {};
}

std::string chooseTab(HWND tabs, const UserAction &action) {
  const auto count = static_cast<int>(SendMessage(tabs, TCM_GETITEMCOUNT));
  for (int i = 0; i < count; ++i) {
    if (action.index ? i == *action.index : action.text == GetTabText(tabs, i)) {
      RECT rect;
      SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
      clickAt(tabs, centreOf(rect), false);
      return {};
    }
  }
  return nameOf(action.control) + " has no tab " + itemName(action, action.text);
}

std::string choose(HWND control, const std::string &className, const UserAction &action) {
  if (className == TOOLBARCLASSNAME)
    return chooseButton(control, action);
  if (className == WC_TREEVIEW)
    return chooseInTree(control, action, false);
  if (className == WC_LISTVIEW)
    return chooseInList(control, action, false);
  if (className == WC_TABCONTROL)
    return chooseTab(control, action);
  const bool combo = className == WC_COMBOBOX;
  if (!combo && className != WC_LISTBOX)
    return nameOf(action.control) + " is not a list";
  std::string fault;
  int index = findItem(control, combo, action, fault);
  if (index < 0)
    return fault;
  SetFocus(control);
  if (combo) {
    SendMessage(control, CB_SHOWDROPDOWN, 1);
    SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index));
    NotifyParent(control, CBN_SELENDOK);
    SendMessage(control, CB_SHOWDROPDOWN, 0);
    NotifyParent(control, CBN_SELCHANGE);
  } else {
    SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index));
    if (GetWindowStyle(control) & LBS_NOTIFY)
      NotifyParent(control, LBN_SELCHANGE);
  }
  return {};
}

bool isCheckBox(HWND control) {
  const DWORD type = GetWindowStyle(control) & BS_TYPEMASK;
  return GetClassName(control) == WC_BUTTON &&
         (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
          type == BS_AUTO3STATE || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

void click(HWND control) {
  const std::string className = GetClassName(control);
  if (className == WC_STATIC) {
    SendMessage(control, WM_LBUTTONDOWN);
    return;
  }
  SetFocus(control);
  if (!IsWindow(control))
    return;
  SendMessage(control, className == WC_BUTTON ? BM_CLICK : WM_LBUTTONDOWN);
}

// Enter: a focused push button is pressed; otherwise the default button's command goes to the
// dialog (IDOK when none is set), unless that button is disabled.
void pressEnter(HWND dialog) {
  HWND focus = GetFocus();
  const LRESULT code = IsChildOrSelf(dialog, focus) ? SendMessage(focus, WM_GETDLGCODE) : 0;
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    SendMessage(focus, BM_CLICK);
    return;
  }
  if (code & DLGC_WANTALLKEYS) {
    SendMessage(focus, WM_CHAR, '\n');
    return;
  }
  const LRESULT defId = SendMessage(dialog, DM_GETDEFID);
  const int id = HIWORD(static_cast<std::uintptr_t>(defId)) == DC_HASDEFID ? LOWORD(defId) : IDOK;
  HWND button = GetDlgItem(dialog, id);
  if (button != 0 && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
              static_cast<LPARAM>(button));
}

// A dialog whose Cancel is disabled only beeps: the person is told it must be answered.
std::string pressEscape(HWND dialog) {
  HWND button = GetDlgItem(dialog, IDCANCEL);
  if (button != 0 && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return "the dialog cannot be cancelled now (its Cancel is disabled): it must be answered";
  }
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), static_cast<LPARAM>(button));
  return {};
}

void pressTab(HWND dialog, bool backwards) {
  HWND next = GetNextDlgTabItem(dialog, GetFocus(), backwards);
  if (next == 0)
    return;
  SetFocus(next);
  if (IsWindow(next) && (SendMessage(next, WM_GETDLGCODE) & DLGC_HASSETSEL))
    SendMessage(next, EM_SETSEL, 0, -1);
}

int gridColumnCount(HWND grid) {
  int count = 0;
  for (;; ++count) {
    LVCOLUMN column;
    column.mask = LVCF_WIDTH;
    if (!SendMessage(grid, LVM_GETCOLUMN, static_cast<WPARAM>(count),
                     reinterpret_cast<LPARAM>(&column)))
      return count;
  }
}

// The cell's rectangle in the grid's client area, its row and column first scrolled into view
// as a person scrolls; nothing with a fault when the grid has no such cell.
std::optional<RECT> cellInView(HWND grid, const UserAction &action, std::string &fault) {
  const auto rows = static_cast<int>(SendMessage(grid, LVM_GETITEMCOUNT));
  const int columns = gridColumnCount(grid);
  if (action.row > rows || action.column > columns) {
    fault = nameOf(action.control) + " has no cell " + std::to_string(action.row) + " " +
            std::to_string(action.column) + " (" + std::to_string(rows) + " rows, " +
            std::to_string(columns) + " columns)";
    return std::nullopt;
  }
  const int row = action.row - 1;
  SendMessage(grid, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), 0);
  const auto cell = [&] {
    RECT rect;
    rect.top = action.column - 1;
    rect.left = LVIR_BOUNDS;
    SendMessage(grid, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                reinterpret_cast<LPARAM>(&rect));
    return rect;
  };
  RECT rect = cell();
  const RECT client = GetClientRect(grid);
  if (rect.left < client.left || rect.right > client.right) {
    const int shift = rect.width() > client.width() || rect.left < client.left
                          ? rect.left - client.left
                          : rect.right - client.right;
    const int position = GetScrollPos(grid, SB_HORZ) + shift;
    SendMessage(grid, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(position)));
    rect = cell();
  }
  rect.left = std::max<LONG>(rect.left, client.left);
  rect.right = std::min<LONG>(rect.right, client.right);
  return rect;
}

// The shown window of the class that the grid lays over the cell or drops below it (its
// editor); the first found.
HWND editorOver(HWND grid, const RECT &cell, const std::string &className) {
  const RECT origin = GetWindowRect(grid);
  const RECT screen{cell.left + origin.left, cell.top + origin.top, cell.right + origin.left,
                    cell.bottom + origin.top};
  for (HWND child : GetChildren(grid)) {
    if (!IsWindowVisible(child) || GetClassName(child) != className)
      continue;
    const RECT rect = GetWindowRect(child);
    const bool rows =
        (rect.top < screen.bottom && rect.bottom > screen.top) || rect.top == screen.bottom;
    if (rows && rect.left < screen.right && rect.right > screen.left)
      return child;
  }
  return 0;
}

bool hasShownEditor(HWND grid, const RECT &cell) {
  for (const char *className : {WC_EDIT, WC_TREEVIEW, WC_LISTBOX, WC_COMBOBOX, WC_BUTTON})
    if (editorOver(grid, cell, className) != 0)
      return true;
  return false;
}

std::string cellName(const UserAction &action) {
  return "cell " + std::to_string(action.row) + " " + std::to_string(action.column) + " of " +
         nameOf(action.control);
}

std::string replaceText(HWND edit, const std::string &text) {
  if (GetWindowStyle(edit) & ES_READONLY)
    return "it is read-only";
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, -1);
  // Typing nothing keeps a selection: an empty text is a deletion, as a person presses it.
  if (text.empty())
    SendMessage(edit, WM_CHAR, 8);
  else
    typeText(edit, text);
  return {};
}

std::string actOnCell(HWND grid, const UserAction &action) {
  std::string fault;
  const std::optional<RECT> cell = cellInView(grid, action, fault);
  if (!cell)
    return fault;
  // A cell whose editor is open takes the action in that editor; else the click opens it.
  if (action.kind == ActionKind::ClickCell || !hasShownEditor(grid, *cell)) {
    clickAt(grid, centreOf(*cell), false);
    if (!IsWindow(grid))
      return {};
  }
  switch (action.kind) {
  case ActionKind::ClickCell:
    // A button the click laid over the cell (Browse) is what the person came for.
    if (HWND button = editorOver(grid, *cell, WC_BUTTON))
      click(button);
    return {};
  case ActionKind::SetCell: {
    HWND edit = editorOver(grid, *cell, WC_EDIT);
    if (edit == 0)
      return cellName(action) + " opens no edit box";
    const std::string refused = replaceText(edit, action.text);
    if (!refused.empty())
      return cellName(action) + ": " + refused;
    // The value is written when the box loses the focus, as when a person clicks away.
    if (IsWindow(edit) && IsWindow(grid))
      SetFocus(grid);
    return {};
  }
  default: {
    HWND tree = editorOver(grid, *cell, WC_TREEVIEW);
    if (tree != 0)
      return chooseInTree(tree, action, false);
    for (const char *className : {WC_COMBOBOX, WC_LISTBOX})
      if (HWND list = editorOver(grid, *cell, className))
        return choose(list, className, action);
    return cellName(action) + " opens no list or tree";
  }
  }
}

} // namespace

std::string ApplyAction(HWND dialog, const UserAction &action) {
  if (IsDocumentAction(action.kind)) {
    // The document is reachable beside a modeless window, not behind a modal dialog.
    if (!IsWindow(dialog) || GetClassName(dialog) != WC_FRAME)
      return "a dialog is open: the document waits until it is closed";
    const std::shared_ptr<DocumentWindow> document = CurrentDocumentWindow();
    return document ? document->apply(action) : "no document is open";
  }
  if (!IsWindow(dialog))
    return "no dialog is open";
  switch (action.kind) {
  case ActionKind::Enter:
    pressEnter(dialog);
    return {};
  case ActionKind::Escape:
    return pressEscape(dialog);
  case ActionKind::Tab:
  case ActionKind::ShiftTab:
    pressTab(dialog, action.kind == ActionKind::ShiftTab);
    return {};
  case ActionKind::Close:
    if ((GetWindowStyle(dialog) & WS_SYSMENU) == 0) {
      const HWND cancel = GetDlgItem(dialog, IDCANCEL);
      return cancel != 0 && !IsWindowEnabled(cancel)
                 ? "the dialog has no close box and cannot be cancelled now: it must be answered"
                 : "the dialog has no close box";
    }
    if (!CloseBoxWorks(dialog))
      return "the dialog's close box is disabled";
    SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE);
    return {};
  case ActionKind::Answer:
    return "a dialog is open, not a message box";
  case ActionKind::Pick:
    return "a dialog is open, not a picker";
  case ActionKind::Menu: {
    // A window with a menu bar (a frame) takes the item as a click on it.
    if (GetMenu(dialog) == 0 || action.cancel)
      return "a dialog is open, not a menu";
    std::string fault;
    const std::optional<UINT> chosen = FindMenuBarChoice(dialog, action.index, action.text, fault);
    if (!chosen)
      return fault;
    PostMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(*chosen), 0), 0);
    return {};
  }
  case ActionKind::Focus:
    if (!action.control.id && !action.control.text) {
      SetFocus(0);
      return {};
    }
    break;
  case ActionKind::Help:
    // Help is the person's own reading; nothing happens to the dialog.
    return {};
  case ActionKind::Key:
    return pressKey(dialog, action);
  default:
    break;
  }
  if (!action.control.id && !action.control.text)
    return action.kind == ActionKind::Type
               ? "the action names no control: a dialog's box takes it by name "
                 "(type CONTROL \"text\"), the document once the dialog is closed"
               : "the action names no control";
  std::string fault;
  HWND control = findControl(dialog, action.control, fault);
  if (control == 0)
    return fault;
  const std::string className = GetClassName(control);
  switch (action.kind) {
  case ActionKind::Set:
  case ActionKind::Clear:
  case ActionKind::Type: {
    // A combo box a person types in takes the text in its edit box.
    const HWND combosEdit = ComboBoxEdit(control);
    const HWND edit = combosEdit != 0 ? combosEdit : control;
    if (GetClassName(edit) != WC_EDIT)
      return nameOf(action.control) + " is not an edit box";
    if (action.kind != ActionKind::Type) {
      const std::string refused =
          replaceText(edit, action.kind == ActionKind::Set ? action.text : std::string());
      return refused.empty() ? refused : nameOf(action.control) + ": " + refused;
    }
    if (GetWindowStyle(edit) & ES_READONLY)
      return nameOf(action.control) + " is read-only";
    SetFocus(edit);
    typeText(edit, action.text);
    return {};
  }
  case ActionKind::SetCell:
  case ActionKind::ClickCell:
  case ActionKind::ChooseCell:
    if (className != WC_LISTVIEW)
      return nameOf(action.control) + " is not a grid";
    return actOnCell(control, action);
  case ActionKind::Scroll:
    if (className != WC_LISTVIEW)
      return nameOf(action.control) + " is not a grid";
    SendMessage(control, WM_VSCROLL,
                MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(action.row - 1)));
    return {};
  case ActionKind::Click:
    click(control);
    return {};
  case ActionKind::Tick:
  case ActionKind::Untick: {
    if (!isCheckBox(control))
      return nameOf(action.control) + " is not a check box";
    const bool ticked = SendMessage(control, BM_GETCHECK) == static_cast<LRESULT>(BST_CHECKED);
    if (ticked != (action.kind == ActionKind::Tick))
      click(control);
    return {};
  }
  case ActionKind::Choose:
    return choose(control, className, action);
  case ActionKind::Expand:
  case ActionKind::Collapse:
    if (className != WC_TREEVIEW)
      return nameOf(action.control) + " is not a tree";
    return expandInTree(control, action);
  case ActionKind::Drag:
    if (className != WC_TREEVIEW)
      return nameOf(action.control) + " is not a tree";
    return dragInTree(control, action);
  case ActionKind::Context:
    return contextMenu(control, action);
  case ActionKind::DoubleClick:
    if (className == WC_TREEVIEW)
      return chooseInTree(control, action, true);
    if (className == WC_LISTVIEW)
      return chooseInList(control, action, true);
    if (action.index || !action.text.empty())
      if (std::string refused = choose(control, className, action); !refused.empty())
        return refused;
    SetFocus(control);
    SendMessage(control, WM_LBUTTONDBLCLK);
    return {};
  case ActionKind::Focus:
    SetFocus(control);
    return {};
  default:
    return {};
  }
}

std::string DescribeAction(const Prompt &prompt, const UserAction &action) {
  HWND control = 0;
  if (prompt.kind == PromptKind::Dialog && IsWindow(prompt.dialog) &&
      (action.control.id || action.control.text))
    control = locateControl(prompt.dialog, action.control);
  const bool password = control != 0 && GetClassName(control) == WC_EDIT &&
                        (GetWindowStyle(control) & ES_PASSWORD) != 0;
  const bool typing = action.kind == ActionKind::Set || action.kind == ActionKind::Type ||
                      action.kind == ActionKind::SetCell;
  if (action.text.empty() || !(password || (typing && control == 0)))
    return action.describe();
  UserAction masked = action;
  masked.text = "****";
  return masked.describe();
}

} // namespace host::ui
