#include "host/ui/snapshot.h"

#include "host/ui/common_controls.h"
#include "host/ui/control_classes.h"
#include "host/ui/frame.h"
#include "host/ui/list_control.h"
#include "host/ui/status_bar.h"
#include "host/ui/toolbar.h"
#include "host/ui/tree_control.h"
#include "host/ui/window_system.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace host::ui {
namespace {

std::string quote(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else
      out += c;
  }
  return out + "\"";
}

std::string kindOf(HWND window, const std::string &className) {
  const DWORD style = GetWindowStyle(window);
  if (className == WC_STATIC) {
    const DWORD type = style & SS_TYPEMASK;
    if (type == SS_ICON || type == SS_BITMAP)
      return "picture";
    if (type == SS_BLACKRECT || type == SS_BLACKFRAME || type == SS_ETCHEDFRAME)
      return "frame";
    return "static";
  }
  if (className == WC_BUTTON) {
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      return "button";
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return "check";
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return "radio";
    case BS_GROUPBOX:
      return "group";
    default:
      return "button";
    }
  }
  if (className == WC_EDIT)
    return "edit";
  if (className == WC_LISTBOX)
    return "list";
  if (className == WC_COMBOBOX)
    return "combo";
  if (className == WC_DIALOG)
    return "dialog";
  if (className == WC_TREEVIEW)
    return "tree";
  if (className == WC_LISTVIEW)
    return "grid";
  if (className == WC_TABCONTROL)
    return "tabs";
  if (className == PROGRESS_CLASS)
    return "progress";
  if (className == TOOLBARCLASSNAME)
    return "toolbar";
  if (className == STATUSCLASSNAME)
    return "status-bar";
  if (className == WC_FRAME)
    return "frame-window";
  if (className == WC_SPLITTER)
    return "splitter";
  if (className == WC_VIEW)
    return "view";
  return className.empty() ? "window" : "window " + quote(className);
}

std::string textOf(HWND window, const std::string &className) {
  if (className == WC_EDIT && (GetWindowStyle(window) & ES_PASSWORD)) {
    auto mask = static_cast<char>(SendMessage(window, EM_GETPASSWORDCHAR));
    return " " + quote(std::string(SplitCharacters(WindowTextOf(window)).size(), mask));
  }
  if (className == WC_LISTBOX || className == WC_TREEVIEW || className == WC_LISTVIEW ||
      className == WC_TABCONTROL || className == PROGRESS_CLASS || className == TOOLBARCLASSNAME ||
      className == STATUSCLASSNAME || className == WC_SPLITTER || className == WC_VIEW)
    return "";
  return " " + quote(GetWindowTextString(window));
}

std::string statesOf(HWND window, const std::string &kind) {
  const DWORD style = GetWindowStyle(window);
  std::string states;
  if (kind == "check") {
    static const char *const marks[] = {" [ ]", " [x]", " [-]"};
    states += marks[SendMessage(window, BM_GETCHECK) % 3];
  } else if (kind == "radio") {
    states += SendMessage(window, BM_GETCHECK) ? " (*)" : " ( )";
  } else if (kind == "button") {
    if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      states += " default";
    if (LRESULT image = SendMessage(window, BM_GETIMAGE))
      states += " image " + std::to_string(image);
  } else if (kind == "edit") {
    DWORD start = 0;
    DWORD end = 0;
    SendMessage(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                reinterpret_cast<LPARAM>(&end));
    if (start != end)
      states += " sel " + std::to_string(start) + "-" + std::to_string(end);
    if (LRESULT limit = SendMessage(window, EM_GETLIMITTEXT); limit != 32767)
      states += " limit " + std::to_string(limit);
    if (style & ES_PASSWORD)
      states += " password";
    if (style & ES_READONLY)
      states += " read-only";
  } else if (kind == "picture") {
    states += " image " + std::to_string(SendMessage(window, STM_GETIMAGE));
  } else if (kind == "tree" || kind == "grid") {
    const UINT getImages = kind == "tree" ? TVM_GETIMAGELIST : LVM_GETIMAGELIST;
    const WPARAM which = kind == "tree" ? TVSIL_NORMAL : LVSIL_SMALL;
    if (auto images = static_cast<HIMAGELIST>(SendMessage(window, getImages, which)))
      states += " images " + std::to_string(images) + " (" +
                std::to_string(ImageList_GetImageCount(images)) + ")";
    if (kind == "grid") {
      if (int scroll = GetScrollPos(window, SB_HORZ))
        states += " scroll " + std::to_string(scroll);
      auto header = static_cast<HWND>(SendMessage(window, LVM_GETHEADER));
      if (header != 0 && !IsWindowEnabled(header))
        states += " header-disabled";
    }
  } else if (kind == "progress") {
    PBRANGE range;
    SendMessage(window, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    states += " " + std::to_string(SendMessage(window, PBM_GETPOS)) + " of " +
              std::to_string(range.iLow) + "-" + std::to_string(range.iHigh);
  } else if (kind == "dialog" && (style & WS_SYSMENU)) {
    states += " close-box";
  } else if (kind == "view") {
    const CFrameWnd *frame = GetParentFrame(window);
    const CView *active = frame ? frame->GetActiveView() : nullptr;
    if (active != nullptr && active->m_hWnd == window)
      states += " active";
  }
  if (!IsWindowEnabled(window))
    states += " disabled";
  if ((style & WS_VISIBLE) == 0)
    states += " hidden";
  if (GetFocus() == window)
    states += " focus";
  return states;
}

void listItems(HWND window, bool combo, const std::string &indent, std::string &out) {
  const UINT countMessage = combo ? CB_GETCOUNT : LB_GETCOUNT;
  const UINT lengthMessage = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
  const UINT textMessage = combo ? CB_GETLBTEXT : LB_GETTEXT;
  const auto current = SendMessage(window, combo ? CB_GETCURSEL : LB_GETCURSEL);
  const auto count = SendMessage(window, countMessage);
  for (LRESULT i = 0; i < count; ++i) {
    std::string text(static_cast<std::size_t>(SendMessage(window, lengthMessage, i)) + 1, '\0');
    SendMessage(window, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.pop_back();
    out += indent + (i == current ? "> " : "  ") + quote(text) + "\n";
  }
}

// The items a person sees: "> " marks the selection, [+] a closed branch, [-] an open one.
void treeItems(HWND tree, HTREEITEM first, const std::string &indent, std::string &out) {
  for (HTREEITEM item = first; item;
       item = static_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT,
                                                 static_cast<LPARAM>(item)))) {
    TVITEM record;
    record.mask = TVIF_STATE | TVIF_CHILDREN;
    record.hItem = item;
    record.stateMask = 0xFFFF;
    SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&record));
    const std::string text = GetTreeItemText(tree, item);
    const bool open = (record.state & TVIS_EXPANDED) != 0;
    out += indent + ((record.state & TVIS_SELECTED) ? "> " : "  ") +
           (record.cChildren ? (open ? "[-] " : "[+] ") : "    ") + quote(text);
    if (record.state & TVIS_DROPHILITED)
      out += " drop-target";
    out += "\n";
    if (open)
      treeItems(tree, static_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD,
                                                         static_cast<LPARAM>(item))),
                indent + "    ", out);
  }
}

// The column titles with their widths, then a line a row, cells joined by " | ".
void gridRows(HWND list, const std::string &indent, std::string &out) {
  int columns = 0;
  std::string header = indent + "columns:";
  for (;; ++columns) {
    char buffer[256] = {};
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = buffer;
    column.cchTextMax = sizeof buffer;
    if (!SendMessage(list, LVM_GETCOLUMN, static_cast<WPARAM>(columns), reinterpret_cast<LPARAM>(&column)))
      break;
    header += " " + quote(buffer) + " " + std::to_string(column.cx);
  }
  out += header + "\n";
  const auto rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT));
  for (int row = 0; row < rows; ++row) {
    const bool selected = SendMessage(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) != 0;
    std::string line = indent + (selected ? "> " : "  ");
    for (int column = 0; column < std::max(columns, 1); ++column)
      line += (column ? " | " : "") + quote(GetListItemText(list, row, column));
    out += line + "\n";
  }
}

void tabItems(HWND tabs, const std::string &indent, std::string &out) {
  const auto current = SendMessage(tabs, TCM_GETCURSEL);
  const auto count = SendMessage(tabs, TCM_GETITEMCOUNT);
  for (LRESULT i = 0; i < count; ++i)
    out += indent + (i == current ? "> " : "  ") + quote(GetTabText(tabs, static_cast<int>(i))) +
           "\n";
}

void toolbarButtons(HWND toolbar, const std::string &indent, std::string &out) {
  const auto count = SendMessage(toolbar, TB_BUTTONCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    TBBUTTON button;
    SendMessage(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
    if (button.fsStyle & TBSTYLE_SEP) {
      out += indent + "|\n";
      continue;
    }
    out += indent + std::to_string(button.idCommand) + " image " + std::to_string(button.iBitmap);
    if (button.fsState & TBSTATE_CHECKED)
      out += " checked";
    if (!(button.fsState & TBSTATE_ENABLED))
      out += " disabled";
    if (button.fsState & TBSTATE_HIDDEN)
      out += " hidden";
    out += "\n";
  }
}

// The tooltip the mouse shows now, when the toolbar has one.
void toolbarTip(HWND toolbar, const std::string &indent, std::string &out) {
  const auto *bar = dynamic_cast<const CToolBar *>(GetWindowObject(toolbar));
  if (bar != nullptr && !bar->GetShownToolTip().empty())
    out += indent + "tooltip " + quote(bar->GetShownToolTip()) + "\n";
}

// Each pane's text with its width; the last pane reaches the bar's end.
void statusPanes(HWND bar, const std::string &indent, std::string &out) {
  const auto count = static_cast<int>(SendMessage(bar, SB_GETPARTS, 0, 0));
  std::vector<int> edges(static_cast<std::size_t>(count));
  SendMessage(bar, SB_GETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  int left = 0;
  for (int i = 0; i < count; ++i) {
    std::string text(static_cast<std::size_t>(SendMessage(bar, SB_GETTEXTLENGTH, static_cast<WPARAM>(i))) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        SendMessage(bar, SB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()))));
    const int right = edges[static_cast<std::size_t>(i)] < 0 ? GetClientRect(bar).width()
                                                               : edges[static_cast<std::size_t>(i)];
    out += indent + quote(text) + " " + std::to_string(std::max(right - left, 0)) + "\n";
    left = right;
  }
}

void snapshot(HWND window, const std::string &indent, std::string &out) {
  const std::string className = GetClassName(window);
  const std::string kind = kindOf(window, className);
  const RECT rect = GetWindowPlacement(window);
  out += indent + kind;
  if (GetWindowStyle(window) & WS_CHILD) {
    int id = GetDlgCtrlID(window);
    out += " " + std::to_string(id == 0xFFFF ? -1 : id);
  }
  out += textOf(window, className);
  out += " @" + std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
         std::to_string(rect.width()) + "x" + std::to_string(rect.height());
  out += statesOf(window, kind) + "\n";
  if (className == WC_LISTBOX || className == WC_COMBOBOX)
    listItems(window, className == WC_COMBOBOX, indent + "    ", out);
  if (className == WC_TREEVIEW)
    treeItems(window, static_cast<HTREEITEM>(SendMessage(window, TVM_GETNEXTITEM, TVGN_ROOT)),
              indent + "    ", out);
  if (className == WC_LISTVIEW) {
    // The header is shown as the grid's column line, not as a window of its own.
    gridRows(window, indent + "    ", out);
    return;
  }
  if (className == WC_TABCONTROL)
    tabItems(window, indent + "    ", out);
  if (className == TOOLBARCLASSNAME) {
    toolbarButtons(window, indent + "    ", out);
    toolbarTip(window, indent + "    ", out);
  }
  if (className == STATUSCLASSNAME)
    statusPanes(window, indent + "    ", out);
  for (HWND child : GetChildren(window))
    snapshot(child, indent + "  ", out);
}

} // namespace

std::string Snapshot(HWND window) {
  std::string out;
  // Taken on the window's own thread, where its state lives.
  if (!RunOnWindowThread(window, [&] { snapshot(window, "", out); }))
    return "(no window)\n";
  return out;
}

} // namespace host::ui
