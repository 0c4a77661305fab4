/*
 * Reads a window and its descendants into a tree of WindowRecord and writes that tree as text,
 * either in full or as a compact list of what a person can see and use. readWindow gathers the
 * state by messages on the window's own thread and calls itself for the children; the writers then
 * work from the record alone, except for the menu bar, which CompactView reads live. The kind that
 * kindOf picks steers both sides: readStates fills the fields for that kind, and the writers
 * choose their layout by it.
 */
#include "host/ui/snapshot.h"

#include "host/ui/common_controls.h"
#include "host/ui/control_classes.h"
#include "host/ui/frame.h"
#include "host/ui/list_control.h"
#include "host/ui/menu.h"
#include "host/ui/status_bar.h"
#include "host/ui/toolbar.h"
#include "host/ui/tree_control.h"
#include "host/ui/window_system.h"
#include "host/ui/window_tip.h"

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

// The kind comes from the window class, and for static and button controls also from the type bits
// of the style. A class not known here becomes "window", and the full view then adds the class
// name.
std::string kindOf(HWND window, const std::string &className) {
  const DWORD style = GetWindowStyle(window);
  if (className == WC_STATIC) {
    // The types are numbers within the masked bits and not separate flags, so they are compared as
    // a whole after masking.
    const DWORD type = style & SS_TYPEMASK;
    if (type == SS_ICON || type == SS_BITMAP)
      return "picture";
    if (type == SS_BLACKRECT || type == SS_BLACKFRAME || type == SS_ETCHEDFRAME)
      return "frame";
    return "static";
  }
  if (className == WC_BUTTON) {
    // BS_AUTOCHECKBOX is 3, which contains the bits of BS_DEFPUSHBUTTON (1) and BS_CHECKBOX (2);
    // testing single bits would confuse the three.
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
  return "window";
}

// For the classes named here the record's text stays unset, which the full view leaves out, while
// a control with an empty text is written with "". A combo box is not among them: it has both a
// text and items.
bool showsText(const std::string &className) {
  return !(className == WC_LISTBOX || className == WC_TREEVIEW || className == WC_LISTVIEW ||
           className == WC_TABCONTROL || className == PROGRESS_CLASS ||
           className == TOOLBARCLASSNAME || className == STATUSCLASSNAME ||
           className == WC_SPLITTER || className == WC_VIEW);
}

// Needs record.kind to be set already. Fields that don't belong to the kind keep their defaults,
// and the writers rely on that when they test them.
void readStates(HWND window, WindowRecord &record) {
  const DWORD style = GetWindowStyle(window);
  const std::string &kind = record.kind;
  if (kind == "check" || kind == "radio") {
    // The remainder keeps the state below 3, because fullStates uses it as an index into its three
    // marks.
    record.check = static_cast<int>(SendMessage(window, BM_GETCHECK) % 3);
  } else if (kind == "button") {
    record.isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    // A button without an image leaves the field unset, so no image is written for it; a picture
    // stores its 0 as well.
    if (LRESULT image = SendMessage(window, BM_GETIMAGE))
      record.image = static_cast<long>(image);
  } else if (kind == "edit") {
    DWORD start = 0;
    DWORD end = 0;
    // Asks through pointers because the packed reply has room for just 16 bits of each position.
    SendMessage(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                reinterpret_cast<LPARAM>(&end));
    record.selectionStart = start;
    record.selectionEnd = end;
    // A limit of 32767 is left unset, so that the full view mentions a limit only where it differs
    // from that.
    if (LRESULT limit = SendMessage(window, EM_GETLIMITTEXT); limit != 32767)
      record.limit = static_cast<long>(limit);
    record.password = (style & ES_PASSWORD) != 0;
    record.readOnly = (style & ES_READONLY) != 0;
    record.multiline = (style & ES_MULTILINE) != 0;
  } else if (kind == "combo") {
    // The focus of an editable combo box sits in its inner edit. It is credited to the combo box
    // here, since readWindow adds no child records for an editable one.
    if (HWND edit = ComboBoxEdit(window)) {
      record.editable = true;
      record.focused = GetFocus() == edit;
    }
  } else if (kind == "picture") {
    record.image = static_cast<long>(SendMessage(window, STM_GETIMAGE));
  } else if (kind == "tree" || kind == "grid") {
    // Trees and grids answer the same question through different messages and list numbers; the
    // rest of the handling is shared.
    const UINT getImages = kind == "tree" ? TVM_GETIMAGELIST : LVM_GETIMAGELIST;
    const WPARAM which = kind == "tree" ? TVSIL_NORMAL : LVSIL_SMALL;
    if (auto images = static_cast<HIMAGELIST>(SendMessage(window, getImages, which))) {
      record.imageList = images;
      record.imageCount = ImageList_GetImageCount(images);
    }
    if (kind == "grid") {
      record.scroll = GetScrollPos(window, SB_HORZ);
      record.top = static_cast<int>(SendMessage(window, LVM_GETTOPINDEX));
      record.rowsInView = static_cast<int>(SendMessage(window, LVM_GETCOUNTPERPAGE));
      auto header = static_cast<HWND>(SendMessage(window, LVM_GETHEADER));
      // A grid without a header gives 0, which must not count as a disabled header.
      record.headerDisabled = header != 0 && !IsWindowEnabled(header);
    }
  } else if (kind == "progress") {
    PBRANGE range;
    SendMessage(window, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    record.position = static_cast<int>(SendMessage(window, PBM_GETPOS));
    record.low = range.iLow;
    record.high = range.iHigh;
  } else if (kind == "dialog") {
    record.closeBox = (style & WS_SYSMENU) != 0;
  } else if (kind == "view") {
    const CFrameWnd *frame = GetParentFrame(window);
    // A view outside a frame has no active view to be compared with and so is recorded as not
    // active.
    const CView *active = frame ? frame->GetActiveView() : nullptr;
    record.activeView = active != nullptr && active->m_hWnd == window;
  }
  record.enabled = IsWindowEnabled(window);
  record.visible = (style & WS_VISIBLE) != 0;
  // Keeps a focus already found in the combo box's inner edit, which a plain assignment would
  // overwrite.
  record.focused = record.focused || GetFocus() == window;
}

// List and combo boxes differ only in message numbers here, so one loop serves both. With nothing
// current the reply is -1, which equals no index, and no item is marked as selected.
void readListItems(HWND window, bool combo, WindowRecord &record) {
  const UINT lengthMessage = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
  const UINT textMessage = combo ? CB_GETLBTEXT : LB_GETTEXT;
  const auto current = SendMessage(window, combo ? CB_GETCURSEL : LB_GETCURSEL);
  const auto count = SendMessage(window, combo ? CB_GETCOUNT : LB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    // The extra character makes room for the terminating zero that the control writes; pop_back
    // below takes it off again.
    std::string text(static_cast<std::size_t>(SendMessage(window, lengthMessage, i)) + 1, '\0');
    SendMessage(window, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.pop_back();
    SnapshotItem item;
    item.text = text;
    item.selected = i == current;
    record.items.push_back(std::move(item));
  }
}

// Walks the siblings from `first` on and goes down into expanded items only. A collapsed item
// keeps hasChildren set but has an empty children list, which is how the writers can show "[+]"
// without listing what is below. A null `first` gives an empty list.
std::vector<SnapshotItem> readTreeItems(HWND tree, HTREEITEM first) {
  std::vector<SnapshotItem> items;
  for (HTREEITEM item = first; item;
       item = static_cast<HTREEITEM>(
           SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, static_cast<LPARAM>(item)))) {
    TVITEM state;
    state.mask = TVIF_STATE | TVIF_CHILDREN;
    state.hItem = item;
    // Covers the low 16 bits of the state, among them the selected, expanded and drop-highlight
    // bits tested below.
    state.stateMask = 0xFFFF;
    SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&state));
    SnapshotItem record;
    record.text = GetTreeItemText(tree, item);
    record.selected = (state.state & TVIS_SELECTED) != 0;
    record.hasChildren = state.cChildren != 0;
    record.expanded = (state.state & TVIS_EXPANDED) != 0;
    record.dropTarget = (state.state & TVIS_DROPHILITED) != 0;
    // An image number means something only with an image list, so without one the record keeps its
    // default.
    if (SendMessage(tree, TVM_GETIMAGELIST, TVSIL_NORMAL)) {
      TVITEM image;
      image.mask = TVIF_IMAGE;
      image.hItem = item;
      SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&image));
      record.image = image.iImage;
    }
    if (record.expanded)
      record.children =
          readTreeItems(tree, static_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD,
                                                                 static_cast<LPARAM>(item))));
    items.push_back(std::move(record));
  }
  return items;
}

// A list its parent draws shows what is drawn: a cell without text of its own takes the text
// drawn in the cell's column (the template chooser's mark of a hidden template).
void addDrawnTexts(HWND list, WindowRecord &record) {
  // Drawing positions count from the visible left edge, but the column edges below count from the
  // start of the first column; the scroll position bridges the two.
  const int scroll = GetScrollPos(list, SB_HORZ);
  for (const PaintRecord &row : DrawVisibleRows(list)) {
    // Drawn rows are matched by item index, so one beyond the rows read into the record has no
    // place to go.
    if (row.item >= record.items.size())
      continue;
    SnapshotItem &item = record.items[row.item];
    for (const DrawOperation &drawn : row.operations) {
      // A text drawn in a column of no width (a hidden column) shows nowhere.
      if (drawn.kind != DrawOperation::Kind::Text || drawn.text.empty() ||
          drawn.rect.right <= drawn.rect.left)
        continue;
      int left = 0;
      for (std::size_t column = 0; column < item.cells.size() && column < record.columns.size();
           ++column) {
        const int right = left + record.columns[column].width;
        // With columns 50 and 80 wide and a scroll of 30, a text drawn at 40 lies at 70 and so
        // belongs to the second column, from 50 up to but not including 130.
        if (drawn.rect.left + scroll >= left && drawn.rect.left + scroll < right) {
          // The cell's own text wins, and among several texts drawn in one empty cell the first
          // one stays.
          if (item.cells[column].empty())
            item.cells[column] = drawn.text;
          break;
        }
        left = right;
      }
    }
    // The first cell may just have been filled, so the item's text is taken from it again. front()
    // is valid because readGrid gives each row at least one cell.
    item.text = item.cells.front();
  }
}

// Must run after readStates, which sets the image list tested below. Columns are read first, then
// the rows with one cell a column, and last the drawn texts, which need both.
void readGrid(HWND list, WindowRecord &record) {
  for (int index = 0;; ++index) {
    char buffer[256] = {};
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = buffer;
    column.cchTextMax = sizeof buffer;
    // The columns are not counted beforehand: the first index the control refuses ends the loop.
    if (!SendMessage(list, LVM_GETCOLUMN, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&column)))
      break;
    record.columns.push_back({buffer, column.cx});
  }
  const auto rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT));
  // A list without columns still has an item text, so at least one cell is read for each row.
  const int columns = std::max(static_cast<int>(record.columns.size()), 1);
  for (int row = 0; row < rows; ++row) {
    SnapshotItem item;
    item.selected =
        SendMessage(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) != 0;
    if (record.imageList) {
      LVITEM image;
      image.mask = LVIF_IMAGE;
      image.iItem = row;
      SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&image));
      item.image = image.iImage;
    }
    for (int column = 0; column < columns; ++column)
      item.cells.push_back(GetListItemText(list, row, column));
    item.text = item.cells.front();
    record.items.push_back(std::move(item));
  }
  addDrawnTexts(list, record);
}

void readTabs(HWND tabs, WindowRecord &record) {
  const auto current = SendMessage(tabs, TCM_GETCURSEL);
  const auto count = SendMessage(tabs, TCM_GETITEMCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    SnapshotItem item;
    item.text = GetTabText(tabs, static_cast<int>(i));
    item.selected = i == current;
    record.items.push_back(std::move(item));
  }
}

// The buttons and images come from messages, but the tooltips are known only to the CToolBar
// object behind the window.
void readToolbar(HWND toolbar, WindowRecord &record) {
  const auto count = SendMessage(toolbar, TB_BUTTONCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    TBBUTTON button;
    SendMessage(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
    SnapshotToolbarButton shown;
    shown.separator = (button.fsStyle & TBSTYLE_SEP) != 0;
    shown.command = button.idCommand;
    shown.image = button.iBitmap;
    shown.checked = (button.fsState & TBSTATE_CHECKED) != 0;
    shown.enabled = (button.fsState & TBSTATE_ENABLED) != 0;
    shown.hidden = (button.fsState & TBSTATE_HIDDEN) != 0;
    record.buttons.push_back(shown);
  }
  if (auto images = static_cast<HIMAGELIST>(SendMessage(toolbar, TB_GETIMAGELIST))) {
    record.imageList = images;
    record.imageCount = ImageList_GetImageCount(images);
  }
  // A toolbar window without a CToolBar object ends here, with its buttons recorded and the
  // tooltip texts left empty.
  const auto *bar = dynamic_cast<const CToolBar *>(GetWindowObject(toolbar));
  if (bar == nullptr)
    return;
  // The tooltip the mouse shows now, and each button's, when the toolbar shows tooltips.
  record.tooltip = bar->GetShownToolTip();
  const CFrameWnd *frame = bar->GetParentFrame();
  if (frame != nullptr && (bar->GetBarStyle() & CBRS_TOOLTIPS))
    for (SnapshotToolbarButton &button : record.buttons)
      if (!button.separator)
        button.tip = frame->GetToolTipText(static_cast<UINT>(button.command));
}

// Each pane's text with its width; the last pane reaches the bar's end.
void readPanes(HWND bar, WindowRecord &record) {
  // The first request passes no room and yields just the number of panes; the second fills the
  // edges.
  const auto count = static_cast<int>(SendMessage(bar, SB_GETPARTS, 0, 0));
  std::vector<int> edges(static_cast<std::size_t>(count));
  SendMessage(bar, SB_GETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  int left = 0;
  for (int i = 0; i < count; ++i) {
    std::string text(
        static_cast<std::size_t>(SendMessage(bar, SB_GETTEXTLENGTH, static_cast<WPARAM>(i))) + 1,
        '\0');
    // The reply is the number of characters written, so resizing to it drops the terminating zero.
    text.resize(static_cast<std::size_t>(SendMessage(bar, SB_GETTEXT, static_cast<WPARAM>(i),
                                                     reinterpret_cast<LPARAM>(text.data()))));
    // Edges are right-hand positions, and a negative one stands for the end of the bar. Edges 100,
    // 250 and -1 in a bar 400 wide give widths of 100, 150 and 150.
    const int right = edges[static_cast<std::size_t>(i)] < 0 ? GetClientRect(bar).width()
                                                             : edges[static_cast<std::size_t>(i)];
    record.panes.push_back({text, std::max(right - left, 0)});
    left = right;
  }
}

// The order matters: the class gives the kind, readStates needs the kind, and readGrid needs the
// image list from readStates. Children come last, each read in full by the same function before
// the next one is looked at.
WindowRecord readWindow(HWND window) {
  WindowRecord record;
  record.className = GetClassName(window);
  record.kind = kindOf(window, record.className);
  record.rect = GetWindowPlacement(window);
  // Only a child window has a control id; for other windows the field stays unset.
  if (GetWindowStyle(window) & WS_CHILD) {
    const int id = GetDlgCtrlID(window);
    // 0xFFFF is recorded as -1, which the compact view shows as "-".
    record.id = id == 0xFFFF ? -1 : id;
  }
  if (record.className == WC_EDIT && (GetWindowStyle(window) & ES_PASSWORD)) {
    auto mask = static_cast<char>(SendMessage(window, EM_GETPASSWORDCHAR));
    // The record gets mask characters in place of the typed text, one for each element
    // SplitCharacters returns, so their number follows characters and not bytes.
    record.text = std::string(SplitCharacters(WindowTextOf(window)).size(), mask);
  } else if (showsText(record.className)) {
    record.text = GetWindowTextString(window);
  }
  readStates(window, record);
  record.tip = GetWindowTip(window);
  const std::string &className = record.className;
  if (className == WC_LISTBOX || className == WC_COMBOBOX)
    readListItems(window, className == WC_COMBOBOX, record);
  if (className == WC_TREEVIEW)
    record.items = readTreeItems(
        window, static_cast<HTREEITEM>(SendMessage(window, TVM_GETNEXTITEM, TVGN_ROOT)));
  if (className == WC_LISTVIEW)
    readGrid(window, record);
  if (className == WC_TABCONTROL)
    readTabs(window, record);
  if (className == TOOLBARCLASSNAME)
    readToolbar(window, record);
  if (className == STATUSCLASSNAME)
    readPanes(window, record);
  // A static text labels the control after it, as a dialog's tab order puts them.
  std::optional<std::size_t> label;
  for (HWND child : GetChildren(window)) {
    // An editable combo box already reports its inner edit's focus as its own, so its children are
    // left out.
    if (record.editable)
      break;
    record.children.push_back(readWindow(child));
    WindowRecord &shown = record.children.back();
    if (shown.kind == "static") {
      // Remembers an index and not a pointer, because a later push_back may move the records. A
      // second static text in a row replaces the first as the pending label.
      label = record.children.size() - 1;
    } else if (shown.kind != "group") {
      // A group box neither takes nor clears the pending label. With the static "Name:", then a
      // group box, an edit and a button, the edit gets the label and the button gets none.
      WindowRecord *labelRecord = label ? &record.children[*label] : nullptr;
      if (labelRecord != nullptr && !labelRecord->text.value_or("").empty()) {
        shown.label = *labelRecord->text;
        labelRecord->labels = true;
      }
      // Cleared even if the static text was empty, so that a label reaches no further than the
      // next control.
      label.reset();
    }
  }
  return record;
}

// --- The full view ---

std::string fullStates(const WindowRecord &record) {
  // Each state is written with a leading blank, so the result can be appended to the line as it
  // is, and is empty for a control with nothing special to tell.
  const std::string &kind = record.kind;
  std::string states;
  if (kind == "check") {
    // Indexed by the check state: 0 clear, 1 checked, 2 undetermined.
    static const char *const marks[] = {" [ ]", " [x]", " [-]"};
    states += marks[record.check];
  } else if (kind == "radio") {
    states += record.check ? " (*)" : " ( )";
  } else if (kind == "button") {
    if (record.isDefault)
      states += " default";
    if (record.image)
      states += " image " + std::to_string(*record.image);
  } else if (kind == "edit") {
    // Equal ends mean a bare caret with nothing selected, which is not written.
    if (record.selectionStart != record.selectionEnd)
      states += " sel " + std::to_string(record.selectionStart) + "-" +
                std::to_string(record.selectionEnd);
    if (record.limit)
      states += " limit " + std::to_string(*record.limit);
    if (record.password)
      states += " password";
    if (record.readOnly)
      states += " read-only";
  } else if (kind == "combo" && record.editable) {
    states += " editable";
  } else if (kind == "picture") {
    // A picture without an image is written as "image 0", unlike a button, which then says
    // nothing.
    states += " image " + std::to_string(record.image.value_or(0));
  } else if (kind == "tree" || kind == "grid") {
    if (record.imageList)
      states += " images " + std::to_string(*record.imageList) + " (" +
                std::to_string(record.imageCount) + ")";
    if (record.scroll)
      states += " scroll " + std::to_string(record.scroll);
    if (record.headerDisabled)
      states += " header-disabled";
  } else if (kind == "progress") {
    // A bar at 30 in a range from 0 to 100 reads " 30 of 0-100".
    states += " " + std::to_string(record.position) + " of " + std::to_string(record.low) + "-" +
              std::to_string(record.high);
  } else if (kind == "dialog" && record.closeBox) {
    states += " close-box";
  } else if (kind == "view" && record.activeView) {
    states += " active";
  }
  if (!record.enabled)
    states += " disabled";
  if (!record.visible)
    states += " hidden";
  if (record.focused)
    states += " focus";
  return states;
}

// Items without children get four blanks where others have "[+] " or "[-] ", so the texts of one
// level line up. Each level down moves four columns to the right.
void fullTree(const std::vector<SnapshotItem> &items, const std::string &indent, std::string &out) {
  for (const SnapshotItem &item : items) {
    out += indent + (item.selected ? "> " : "  ") +
           (item.hasChildren ? (item.expanded ? "[-] " : "[+] ") : "    ") + quote(item.text);
    if (item.dropTarget)
      out += " drop-target";
    out += "\n";
    if (item.expanded)
      fullTree(item.children, indent + "    ", out);
  }
}

// Both views build their grid rows with this; an empty cell shows as "" so that the columns can
// still be counted.
std::string joinedCells(const SnapshotItem &row) {
  std::string line;
  for (std::size_t i = 0; i < row.cells.size(); ++i)
    line += (i ? " | " : "") + quote(row.cells[i]);
  return line;
}

// Writes one line for the window, then its contents four columns further in, then its child
// windows two columns further in. Hidden windows are included and marked as such.
void full(const WindowRecord &record, const std::string &indent, std::string &out) {
  out += indent + record.kind;
  if (record.kind == "window" && !record.className.empty())
    out += " " + quote(record.className);
  // A child with id -1 is written with that number here, where the compact view has "-".
  if (record.id)
    out += " " + std::to_string(*record.id);
  if (record.text)
    out += " " + quote(*record.text);
  // Position, then size: a button 75 wide and 23 high at 10, 20 reads " @10,20 75x23".
  out += " @" + std::to_string(record.rect.left) + "," + std::to_string(record.rect.top) + " " +
         std::to_string(record.rect.width()) + "x" + std::to_string(record.rect.height());
  out += fullStates(record) + "\n";
  const std::string inner = indent + "    ";
  if (record.kind == "tree") {
    fullTree(record.items, inner, out);
  } else if (record.kind == "grid") {
    out += inner + "columns:";
    for (const SnapshotColumn &column : record.columns)
      out += " " + quote(column.title) + " " + std::to_string(column.width);
    out += "\n";
    for (const SnapshotItem &row : record.items)
      out += inner + (row.selected ? "> " : "  ") + joinedCells(row) + "\n";
  } else {
    // Serves list boxes, combo boxes and tabs alike; other kinds have no items, so nothing is
    // written.
    for (const SnapshotItem &item : record.items)
      out += inner + (item.selected ? "> " : "  ") + quote(item.text) + "\n";
  }
  for (const SnapshotToolbarButton &button : record.buttons) {
    // A separator has no command or state worth telling, so a bar stands for it.
    if (button.separator) {
      out += inner + "|\n";
      continue;
    }
    out += inner + std::to_string(button.command) + " image " + std::to_string(button.image);
    if (button.checked)
      out += " checked";
    if (!button.enabled)
      out += " disabled";
    if (button.hidden)
      out += " hidden";
    out += "\n";
  }
  if (!record.tooltip.empty())
    out += inner + "tooltip " + quote(record.tooltip) + "\n";
  for (const SnapshotPane &pane : record.panes)
    out += inner + quote(pane.text) + " " + std::to_string(pane.width) + "\n";
  // A grid's header is its column line, and its cell editors are shown in the compact view.
  if (record.kind == "grid")
    return;
  for (const WindowRecord &child : record.children)
    full(child, indent + "  ", out);
}

// --- The compact view ---

std::string withoutMarks(const std::string &text) { return WithoutMnemonics(text); }

// Unlike fullTree, this puts no blanks before items without children, and it leaves out the
// drop-target mark.
void compactTree(const std::vector<SnapshotItem> &items, const std::string &indent,
                 std::string &out) {
  for (const SnapshotItem &item : items) {
    out += indent + (item.selected ? "> " : "  ") +
           (item.hasChildren ? (item.expanded ? "[-] " : "[+] ") : "") + quote(item.text) + "\n";
    if (item.expanded)
      compactTree(item.children, indent + "    ", out);
  }
}

void compact(const WindowRecord &record, std::string &out) {
  // Returns before the children are visited, so a hidden container takes its whole content out of
  // the view, even children with their own visible style.
  if (!record.visible)
    return;
  const std::string &kind = record.kind;
  // Windows that only hold others: their controls are listed as the dialog's own.
  if (kind == "dialog" || kind == "frame-window" || kind == "splitter" || kind == "view" ||
      kind == "window") {
    // No line and no further indent for the container itself, so controls at different depths
    // appear in one flat list.
    for (const WindowRecord &child : record.children)
      compact(child, out);
    return;
  }
  if (kind == "group" || kind == "frame" || kind == "picture")
    return;
  if (kind == "static") {
    // A text that labels no control is something to read.
    const std::string text = withoutMarks(record.text.value_or(""));
    if (!text.empty() && !record.labels)
      out += "  " + quote(text) + "\n";
    return;
  }
  // Controls without an id, or with a negative one, show "-" in its place.
  const std::string id = record.id && *record.id >= 0 ? std::to_string(*record.id) : "-";
  std::string line = "  " + id + " " + kind;
  std::string name = withoutMarks(record.label);
  // Buttons, check boxes and radio buttons carry their own caption, which replaces a name taken
  // from a static text before them.
  if ((kind == "button" || kind == "check" || kind == "radio") && record.text)
    name = withoutMarks(*record.text);
  // Strips the punctuation of a label, so "Name: " becomes "Name"; a name of only colons and
  // blanks becomes empty and is not written.
  while (!name.empty() && (name.back() == ':' || name.back() == ' '))
    name.pop_back();
  if (!name.empty())
    line += " " + quote(name);
  // A password edit shows its mask characters after " = ", because readWindow put those into the
  // text.
  if (kind == "check")
    line += record.check == 1 ? " [x]" : record.check == 2 ? " [-]" : " [ ]";
  else if (kind == "radio")
    line += record.check ? " (*)" : " ( )";
  else if ((kind == "edit" || kind == "combo") && record.text)
    line += " = " + quote(*record.text);
  else if (kind == "progress")
    line += " " + std::to_string(record.position) + " of " + std::to_string(record.low) + "-" +
            std::to_string(record.high);
  if (record.isDefault)
    line += " default";
  if (record.readOnly)
    line += " read-only";
  if (record.editable)
    line += " editable";
  if (!record.enabled)
    line += " disabled";
  if (record.focused)
    line += " focus";
  out += line + "\n";
  const std::string inner = "      ";
  if (kind == "tree") {
    compactTree(record.items, inner, out);
  } else if (kind == "grid") {
    std::string titles;
    for (std::size_t i = 0; i < record.columns.size(); ++i)
      titles += (i ? " | " : "") + quote(record.columns[i].title);
    out += inner + "columns: " + titles + "\n";
    // Rows are numbered from 1 for the reader, so the row shown as 1 is item 0 of the record.
    for (std::size_t row = 0; row < record.items.size(); ++row)
      out += inner + (record.items[row].selected ? "> " : "  ") + std::to_string(row + 1) + ": " +
             joinedCells(record.items[row]) + "\n";
  } else if (kind == "toolbar") {
    std::string commands;
    for (const SnapshotToolbarButton &button : record.buttons)
      if (!button.separator && !button.hidden)
        commands += " " + std::to_string(button.command) + (button.enabled ? "" : " (disabled)");
    out += inner + "buttons:" + commands + "\n";
  } else if (kind == "status-bar") {
    // Empty panes are passed over without a placeholder, so the lines don't tell a pane's
    // position.
    for (const SnapshotPane &pane : record.panes)
      if (!pane.text.empty())
        out += inner + quote(pane.text) + "\n";
  } else {
    for (const SnapshotItem &item : record.items)
      out += inner + (item.selected ? "> " : "  ") + quote(item.text) + "\n";
  }
  // The windows a control lays over itself: a grid's open cell editor.
  for (const WindowRecord &child : record.children)
    compact(child, out);
}

// The commands of a pop-up, by id and text; a nested pop-up's by their path from it.
void menuCommands(HMENU popup, const std::string &path, std::string &items) {
  // Appends to one string across all levels, so the commands of nested pop-ups follow in menu
  // order. A pop-up with New and, below Recent, Clear gives: 101 "New", 102 "Recent > Clear".
  for (int i = 0; i < GetMenuItemCount(popup); ++i) {
    const std::string text =
        path + withoutMarks(GetMenuString(popup, static_cast<UINT>(i), MF_BYPOSITION));
    // Must come before the id is asked for: GetMenuItemID answers -1 for an item that opens a
    // pop-up, and that would pass the test for 0 below.
    if (const HMENU nested = GetSubMenu(popup, i)) {
      menuCommands(nested, text + " > ", items);
      continue;
    }
    // Items with id 0, such as separators, are no commands and are skipped.
    if (const UINT id = GetMenuItemID(popup, i); id != 0)
      items += (items.empty() ? " " : ", ") + std::to_string(id) + " " + quote(text);
  }
}

// A window's menu bar, one line a pop-up with its commands' ids and texts, so that a person
// knows what `menu` takes (and what the toolbar's ids do).
void compactMenuBar(HWND window, std::string &out) {
  // A window without a menu gives 0, and the loop then writes nothing.
  const HMENU bar = GetMenu(window);
  for (int i = 0; bar != 0 && i < GetMenuItemCount(bar); ++i) {
    std::string items;
    // An entry of the bar that opens no pop-up still gets its line, with nothing after the colon.
    if (const HMENU popup = GetSubMenu(bar, i))
      menuCommands(popup, {}, items);
    out += "  menu " +
           quote(withoutMarks(GetMenuString(bar, static_cast<UINT>(i), MF_BYPOSITION))) + ":" +
           items + "\n";
  }
}

} // namespace

// The reading fills a local variable by reference, so this relies on RunOnWindowThread returning
// after the work is done. If it reports failure the result is empty, and both text views turn that
// into "(no window)".
std::optional<WindowRecord> SnapshotRecord(HWND window) {
  std::optional<WindowRecord> record;
  // Taken on the window's own thread, where its state lives.
  if (!RunOnWindowThread(window, [&] { record = readWindow(window); }))
    return std::nullopt;
  return record;
}

// Writes the record after the window's thread has been left, so the text shows one moment even if
// the window changes meanwhile.
std::string Snapshot(HWND window) {
  const std::optional<WindowRecord> record = SnapshotRecord(window);
  if (!record)
    return "(no window)\n";
  std::string out;
  full(*record, "", out);
  return out;
}

// The window itself becomes the heading, and its children go to compact directly. Its own
// visibility is therefore not tested: a hidden dialog still gets a heading and its visible
// controls.
std::string CompactView(HWND window) {
  const std::optional<WindowRecord> record = SnapshotRecord(window);
  if (!record)
    return "(no window)\n";
  const std::string title = withoutMarks(record->text.value_or(""));
  std::string out = (record->kind == "dialog" ? "dialog " : "window ") + quote(title) + "\n";
  // A second visit to the window's thread, made after the record was taken. It appends to `out` by
  // reference, so the menu lines come between the heading and the controls; if the visit fails
  // they are simply absent.
  RunOnWindowThread(window, [&] { compactMenuBar(window, out); });
  for (const WindowRecord &child : record->children)
    compact(child, out);
  return out;
}

} // namespace host::ui
