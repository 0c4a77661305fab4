// The list control in report view: columns, rows of cells, item data and states, a header whose
// clicks sort or can be switched off, horizontal scrolling, owner-drawn rows and texts the
// parent supplies on demand (LPSTR_TEXTCALLBACK answered through LVN_GETDISPINFO).
//
// Owner drawing: with LVS_OWNERDRAWFIXED a paint (WM_PAINT, UpdateWindow) sends the parent one
// WM_DRAWITEM per row on the page; its device context records what the handler draws, and the
// control keeps the records of the last paint (PaintRecords) for tests and snapshots.
// Geometry: a 16-pixel header row (none with LVS_NOCOLUMNHEADER), then rows of 16 pixels;
// columns left to right from the horizontal scroll position.
#pragma once

#include "host/ui/cwnd.h"
#include "host/ui/device_context.h"
#include "host/ui/images.h"

#include <string>
#include <vector>

namespace host::ui {

inline constexpr UINT LVM_FIRST = 0x1000;
inline constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
inline constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr UINT LVM_GETITEM = LVM_FIRST + 5;
inline constexpr UINT LVM_SETITEM = LVM_FIRST + 6;
inline constexpr UINT LVM_INSERTITEM = LVM_FIRST + 7;
inline constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
inline constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
inline constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
inline constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
inline constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
inline constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
inline constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
inline constexpr UINT LVM_GETCOLUMN = LVM_FIRST + 25;
inline constexpr UINT LVM_SETCOLUMN = LVM_FIRST + 26;
inline constexpr UINT LVM_INSERTCOLUMN = LVM_FIRST + 27;
inline constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
inline constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
inline constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
inline constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
inline constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
inline constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
inline constexpr UINT LVM_GETORIGIN = LVM_FIRST + 41;
inline constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
inline constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
inline constexpr UINT LVM_GETITEMTEXT = LVM_FIRST + 45;
inline constexpr UINT LVM_SETITEMTEXT = LVM_FIRST + 46;
inline constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
inline constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
inline constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
inline constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;
inline constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;

inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SMALLICON = 0x0002;
inline constexpr DWORD LVS_LIST = 0x0003;
inline constexpr DWORD LVS_TYPEMASK = 0x0003;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
inline constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr DWORD LVS_NOSORTHEADER = 0x8000;
inline constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr UINT LVCF_SUBITEM = 0x0008;
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;

inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr UINT LVIS_CUT = 0x0004;
inline constexpr UINT LVIS_DROPHILITED = 0x0008;

inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_FOCUSED = 0x0001;
inline constexpr UINT LVNI_SELECTED = 0x0002;

inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;

inline constexpr UINT LVHT_NOWHERE = 0x0001;
inline constexpr UINT LVHT_ONITEMICON = 0x0002;
inline constexpr UINT LVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
inline constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
inline constexpr UINT LVHT_ABOVE = 0x0008;
inline constexpr UINT LVHT_BELOW = 0x0010;
inline constexpr UINT LVHT_TORIGHT = 0x0020;
inline constexpr UINT LVHT_TOLEFT = 0x0040;

inline constexpr WPARAM LVSIL_NORMAL = 0;
inline constexpr WPARAM LVSIL_SMALL = 1;
inline constexpr WPARAM LVSIL_STATE = 2;

inline constexpr UINT LVN_FIRST = static_cast<UINT>(-100);
inline constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
inline constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
inline constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
inline constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
inline constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
inline constexpr UINT LVN_BEGINDRAG = LVN_FIRST - 9;
inline constexpr UINT LVN_GETDISPINFO = LVN_FIRST - 50;
inline constexpr UINT LVN_GETDISPINFOW = LVN_FIRST - 77;

// A text the parent gives each time it is needed.
inline char *const LPSTR_TEXTCALLBACK = reinterpret_cast<char *>(-1);

// Header controls: the list's column titles.
inline constexpr UINT HDM_FIRST = 0x1200;
inline constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
inline constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;

// Owner drawing.
inline constexpr UINT ODT_LISTVIEW = 102;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_FOCUS = 0x0010;

struct LVCOLUMN {
  UINT mask = 0;
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  char *pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
};

struct LVITEM {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  char *pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
};

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
};

struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
  UINT uKeyFlags = 0;
};

struct NMLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};

struct LVHITTESTINFO {
  POINT pt;
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = 0;
};

struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = 0;
  HDC hDC = 0;
  RECT rcItem;
  std::uintptr_t itemData = 0;
};

using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

inline constexpr int LIST_HEADER_HEIGHT = 16;
inline constexpr int LVSCW_AUTOSIZE = -1;
inline constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// Horizontal scroll requests (WM_HSCROLL's low word).
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGERIGHT = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
// Vertical ones (WM_VSCROLL's low word) share the codes: up is left, down is right; the thumb's
// position is a row.
inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_BOTTOM = 7;

// A cell's text, through LVM_GETITEMTEXT (the parent asked when it keeps it).
[[nodiscard]] std::string GetListItemText(HWND list, int row, int column);

class CListCtrl : public CWnd {
public:
  // Owner-drawn rows: the parent passes each WM_DRAWITEM back here.
  virtual void DrawItem(DRAWITEMSTRUCT *) {}
  bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result) override;

  int InsertColumn(int column, const std::string &heading, int format = LVCFMT_LEFT,
                   int width = -1, int subItem = -1);
  bool DeleteColumn(int column) { return SendMessage(LVM_DELETECOLUMN, column) != 0; }
  [[nodiscard]] int GetColumnWidth(int column) const {
    return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, column));
  }
  bool SetColumnWidth(int column, int width) {
    return SendMessage(LVM_SETCOLUMNWIDTH, column, width) != 0;
  }
  bool GetColumn(int column, LVCOLUMN *record) const {
    return SendMessage(LVM_GETCOLUMN, column, reinterpret_cast<LPARAM>(record)) != 0;
  }
  int InsertItem(const LVITEM *item) {
    return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item)));
  }
  int InsertItem(int index, const std::string &text, int image = 0);
  bool DeleteItem(int index) { return SendMessage(LVM_DELETEITEM, index) != 0; }
  bool DeleteAllItems() { return SendMessage(LVM_DELETEALLITEMS) != 0; }
  [[nodiscard]] int GetItemCount() const {
    return static_cast<int>(SendMessage(LVM_GETITEMCOUNT));
  }
  bool GetItem(LVITEM *item) const {
    return SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(item)) != 0;
  }
  bool SetItem(const LVITEM *item) {
    return SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(item)) != 0;
  }
  [[nodiscard]] std::string GetItemText(int index, int subItem) const {
    return GetListItemText(m_hWnd, index, subItem);
  }
  // A text of LPSTR_TEXTCALLBACK is asked of the parent each time it is needed.
  bool SetItemText(int index, int subItem, const char *text);
  bool SetItemText(int index, int subItem, const std::string &text) {
    return SetItemText(index, subItem, text.c_str());
  }
  [[nodiscard]] LPARAM GetItemData(int index) const;
  bool SetItemData(int index, LPARAM data);
  [[nodiscard]] UINT GetItemState(int index, UINT mask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, index, mask));
  }
  bool SetItemState(int index, UINT state, UINT mask);
  [[nodiscard]] int GetNextItem(int index, UINT flags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(index), flags));
  }
  [[nodiscard]] UINT GetSelectedCount() const {
    return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT));
  }
  bool GetItemRect(int index, RECT *rect, int code) const;
  bool GetSubItemRect(int index, int subItem, int code, RECT *rect) const;
  int HitTest(POINT point, UINT *flags = nullptr) const;
  int SubItemHitTest(LVHITTESTINFO *info) const {
    return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info)));
  }
  bool SortItems(PFNLVCOMPARE compare, LPARAM data) {
    return SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(data),
                       reinterpret_cast<LPARAM>(compare)) != 0;
  }
  bool Scroll(int dx, int dy) { return SendMessage(LVM_SCROLL, dx, dy) != 0; }
  bool EnsureVisible(int index, bool partialOk) {
    return SendMessage(LVM_ENSUREVISIBLE, index, partialOk) != 0;
  }
  [[nodiscard]] int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
  [[nodiscard]] int GetCountPerPage() const {
    return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE));
  }
  bool RedrawItems(int first, int last) { return SendMessage(LVM_REDRAWITEMS, first, last) != 0; }
  [[nodiscard]] CWnd *GetHeaderCtrl() const {
    return FromHandle(static_cast<HWND>(SendMessage(LVM_GETHEADER)));
  }
  HIMAGELIST SetImageList(HIMAGELIST list, int which) {
    return static_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which), list));
  }
  HIMAGELIST SetImageList(CImageList *list, int which) {
    return SetImageList(list ? list->GetSafeHandle() : 0, which);
  }
  [[nodiscard]] HIMAGELIST GetImageList(int which) const {
    return static_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(which)));
  }
  DWORD SetExtendedStyle(DWORD style) {
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style));
  }
  [[nodiscard]] DWORD GetExtendedStyle() const {
    return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
  }
};

// What the last paint of a list control drew, one record per row that was drawn.
struct PaintRecord {
  UINT item = 0;
  UINT state = 0;
  RECT rect;
  std::vector<DrawOperation> operations;
};
[[nodiscard]] std::vector<PaintRecord> PaintRecords(HWND listControl);
// An owner-drawn list's rows on show, drawn afresh as a paint would draw them, without counting
// as a paint; on the list's own thread. None for a list its parent does not draw.
[[nodiscard]] std::vector<PaintRecord> DrawVisibleRows(HWND listControl);

} // namespace host::ui
