// The tree control: items with text, images, item data, states and a has-children flag, under a
// hidden root. Its notifications arrive inside the call that caused them: expanding an item asks
// the parent first (TVN_ITEMEXPANDING), so the parent can fill the branch during the call, and
// selecting one tells it how (TVC_BYMOUSE, TVC_BYKEYBOARD, or TVC_UNKNOWN for a program).
//
// Rules kept from Windows, since the editors rely on them:
// - An expansion by program (TVM_EXPAND) notifies only the first time: once an item carries
//   TVIS_EXPANDEDONCE, expanding or collapsing it by program tells nobody. A person's expansion
//   (click on the button, double-click, arrow keys) always notifies. TVE_COLLAPSERESET deletes
//   the children and clears TVIS_EXPANDEDONCE.
// - An item counts as a branch by its has-children flag once set (I_CHILDRENCALLBACK counts as
//   set); until then, by whether it has children.
// - Selecting an item expands its ancestors; collapsing a branch around the selection selects
//   the branch; deleting the selection selects the next sibling, else the previous, else the
//   parent, with the usual notices.
// - A double-click toggles a branch unless the parent answers NM_DBLCLK with nonzero.
// - Losing the focus tells the parent NM_KILLFOCUS.
// - Geometry: rows of 16 pixels in the order of the visible walk, from the first visible item;
//   each level indents 19 pixels (one more with TVS_LINESATROOT), an image list adds 18.
#pragma once

#include "host/ui/cwnd.h"
#include "host/ui/images.h"

#include <cstdint>
#include <string>

namespace host::ui {

using HTREEITEM = std::uintptr_t;

inline constexpr HTREEITEM TVI_ROOT = static_cast<HTREEITEM>(-0x10000);
inline constexpr HTREEITEM TVI_FIRST = static_cast<HTREEITEM>(-0x0FFFF);
inline constexpr HTREEITEM TVI_LAST = static_cast<HTREEITEM>(-0x0FFFE);
inline constexpr HTREEITEM TVI_SORT = static_cast<HTREEITEM>(-0x0FFFD);

inline constexpr UINT TV_FIRST = 0x1100;
inline constexpr UINT TVM_INSERTITEM = TV_FIRST + 0;
inline constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
inline constexpr UINT TVM_EXPAND = TV_FIRST + 2;
inline constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;
inline constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
inline constexpr UINT TVM_GETINDENT = TV_FIRST + 6;
inline constexpr UINT TVM_SETINDENT = TV_FIRST + 7;
inline constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
inline constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
inline constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
inline constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
inline constexpr UINT TVM_GETITEM = TV_FIRST + 12;
inline constexpr UINT TVM_SETITEM = TV_FIRST + 13;
inline constexpr UINT TVM_GETVISIBLECOUNT = TV_FIRST + 16;
inline constexpr UINT TVM_HITTEST = TV_FIRST + 17;
inline constexpr UINT TVM_CREATEDRAGIMAGE = TV_FIRST + 18;
inline constexpr UINT TVM_SORTCHILDREN = TV_FIRST + 19;
inline constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;
inline constexpr UINT TVM_SORTCHILDRENCB = TV_FIRST + 21;
inline constexpr UINT TVM_GETITEMSTATE = TV_FIRST + 39;

inline constexpr UINT TVGN_ROOT = 0x0;
inline constexpr UINT TVGN_NEXT = 0x1;
inline constexpr UINT TVGN_PREVIOUS = 0x2;
inline constexpr UINT TVGN_PARENT = 0x3;
inline constexpr UINT TVGN_CHILD = 0x4;
inline constexpr UINT TVGN_FIRSTVISIBLE = 0x5;
inline constexpr UINT TVGN_NEXTVISIBLE = 0x6;
inline constexpr UINT TVGN_PREVIOUSVISIBLE = 0x7;
inline constexpr UINT TVGN_DROPHILITE = 0x8;
inline constexpr UINT TVGN_CARET = 0x9;
inline constexpr UINT TVGN_LASTVISIBLE = 0xA;

inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
inline constexpr UINT TVE_TOGGLE = 0x0003;
inline constexpr UINT TVE_COLLAPSERESET = 0x8000;

inline constexpr UINT TVC_UNKNOWN = 0x0000;
inline constexpr UINT TVC_BYMOUSE = 0x0001;
inline constexpr UINT TVC_BYKEYBOARD = 0x0002;

inline constexpr UINT TVIF_TEXT = 0x0001;
inline constexpr UINT TVIF_IMAGE = 0x0002;
inline constexpr UINT TVIF_PARAM = 0x0004;
inline constexpr UINT TVIF_STATE = 0x0008;
inline constexpr UINT TVIF_HANDLE = 0x0010;
inline constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
inline constexpr UINT TVIF_CHILDREN = 0x0040;

inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_CUT = 0x0004;
inline constexpr UINT TVIS_DROPHILITED = 0x0008;
inline constexpr UINT TVIS_BOLD = 0x0010;
inline constexpr UINT TVIS_EXPANDED = 0x0020;
inline constexpr UINT TVIS_EXPANDEDONCE = 0x0040;

inline constexpr int I_CHILDRENCALLBACK = -1;

inline constexpr UINT TVHT_NOWHERE = 0x0001;
inline constexpr UINT TVHT_ONITEMICON = 0x0002;
inline constexpr UINT TVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TVHT_ONITEMINDENT = 0x0008;
inline constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
inline constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
inline constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL;
inline constexpr UINT TVHT_ABOVE = 0x0100;
inline constexpr UINT TVHT_BELOW = 0x0200;
inline constexpr UINT TVHT_TORIGHT = 0x0400;
inline constexpr UINT TVHT_TOLEFT = 0x0800;

inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
inline constexpr DWORD TVS_EDITLABELS = 0x0008;
inline constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;

inline constexpr WPARAM TVSIL_NORMAL = 0;
inline constexpr WPARAM TVSIL_STATE = 2;

// Both character sets' codes: the control sends the first set (its texts are UTF-8); handlers
// written for either find theirs.
inline constexpr UINT TVN_FIRST = static_cast<UINT>(-400);
inline constexpr UINT TVN_SELCHANGING = TVN_FIRST - 1;
inline constexpr UINT TVN_SELCHANGED = TVN_FIRST - 2;
inline constexpr UINT TVN_ITEMEXPANDING = TVN_FIRST - 5;
inline constexpr UINT TVN_ITEMEXPANDED = TVN_FIRST - 6;
inline constexpr UINT TVN_BEGINDRAG = TVN_FIRST - 7;
inline constexpr UINT TVN_DELETEITEM = TVN_FIRST - 9;
inline constexpr UINT TVN_SELCHANGINGW = TVN_FIRST - 50;
inline constexpr UINT TVN_SELCHANGEDW = TVN_FIRST - 51;
inline constexpr UINT TVN_ITEMEXPANDINGW = TVN_FIRST - 54;
inline constexpr UINT TVN_ITEMEXPANDEDW = TVN_FIRST - 55;
inline constexpr UINT TVN_BEGINDRAGW = TVN_FIRST - 56;
inline constexpr UINT TVN_DELETEITEMW = TVN_FIRST - 58;

// The drag threshold: a move this far with the button held starts a drag.
inline constexpr int DRAG_DISTANCE = 4;
inline constexpr int TREE_INDENT = 19;

struct TVITEM {
  UINT mask = 0;
  HTREEITEM hItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  char *pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  int cChildren = 0;
  LPARAM lParam = 0;
};

struct TVINSERTSTRUCT {
  HTREEITEM hParent = 0;
  HTREEITEM hInsertAfter = TVI_LAST;
  TVITEM item;
};

struct NMTREEVIEW {
  NMHDR hdr;
  UINT action = 0;
  TVITEM itemOld;
  TVITEM itemNew;
  POINT ptDrag;
};

struct TVHITTESTINFO {
  POINT pt;
  UINT flags = 0;
  HTREEITEM hItem = 0;
};

using PFNTVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);
struct TVSORTCB {
  HTREEITEM hParent = 0;
  PFNTVCOMPARE lpfnCompare = nullptr;
  LPARAM lParam = 0;
};

// An item's text, through TVM_GETITEM.
[[nodiscard]] std::string GetTreeItemText(HWND tree, HTREEITEM item);

// The MFC wrapper over the messages.
class CTreeCtrl : public CWnd {
public:
  HTREEITEM InsertItem(const TVINSERTSTRUCT *insert);
  HTREEITEM InsertItem(UINT mask, const std::string &text, int image, int selectedImage,
                       UINT state, UINT stateMask, LPARAM data, HTREEITEM parent,
                       HTREEITEM after);
  HTREEITEM InsertItem(const std::string &text, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(const std::string &text, int image, int selectedImage,
                       HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  bool DeleteItem(HTREEITEM item) { return SendMessage(TVM_DELETEITEM, 0, item) != 0; }
  bool DeleteAllItems() { return DeleteItem(TVI_ROOT); }
  bool Expand(HTREEITEM item, UINT code) { return SendMessage(TVM_EXPAND, code, item) != 0; }
  bool Select(HTREEITEM item, UINT code) { return SendMessage(TVM_SELECTITEM, code, item) != 0; }
  bool SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
  bool SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
  bool SelectSetFirstVisible(HTREEITEM item) { return Select(item, TVGN_FIRSTVISIBLE); }
  [[nodiscard]] HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
    return static_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, static_cast<LPARAM>(item)));
  }
  [[nodiscard]] HTREEITEM GetRootItem() const { return GetNextItem(0, TVGN_ROOT); }
  [[nodiscard]] HTREEITEM GetChildItem(HTREEITEM item) const {
    return GetNextItem(item, TVGN_CHILD);
  }
  [[nodiscard]] HTREEITEM GetNextSiblingItem(HTREEITEM item) const {
    return GetNextItem(item, TVGN_NEXT);
  }
  [[nodiscard]] HTREEITEM GetPrevSiblingItem(HTREEITEM item) const {
    return GetNextItem(item, TVGN_PREVIOUS);
  }
  [[nodiscard]] HTREEITEM GetParentItem(HTREEITEM item) const {
    return GetNextItem(item, TVGN_PARENT);
  }
  [[nodiscard]] HTREEITEM GetFirstVisibleItem() const { return GetNextItem(0, TVGN_FIRSTVISIBLE); }
  [[nodiscard]] HTREEITEM GetNextVisibleItem(HTREEITEM item) const {
    return GetNextItem(item, TVGN_NEXTVISIBLE);
  }
  [[nodiscard]] HTREEITEM GetPrevVisibleItem(HTREEITEM item) const {
    return GetNextItem(item, TVGN_PREVIOUSVISIBLE);
  }
  [[nodiscard]] HTREEITEM GetSelectedItem() const { return GetNextItem(0, TVGN_CARET); }
  [[nodiscard]] HTREEITEM GetDropHilightItem() const { return GetNextItem(0, TVGN_DROPHILITE); }

  bool GetItem(TVITEM *item) const {
    return SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(item)) != 0;
  }
  bool SetItem(const TVITEM *item) {
    return SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(item)) != 0;
  }
  [[nodiscard]] std::string GetItemText(HTREEITEM item) const {
    return GetTreeItemText(m_hWnd, item);
  }
  bool SetItemText(HTREEITEM item, const std::string &text);
  [[nodiscard]] LPARAM GetItemData(HTREEITEM item) const;
  bool SetItemData(HTREEITEM item, LPARAM data);
  bool GetItemImage(HTREEITEM item, int &image, int &selectedImage) const;
  bool SetItemImage(HTREEITEM item, int image, int selectedImage);
  [[nodiscard]] UINT GetItemState(HTREEITEM item, UINT stateMask) const {
    return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, item, stateMask));
  }
  bool SetItemState(HTREEITEM item, UINT state, UINT stateMask);
  [[nodiscard]] bool ItemHasChildren(HTREEITEM item) const;
  [[nodiscard]] UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
  [[nodiscard]] UINT GetVisibleCount() const {
    return static_cast<UINT>(SendMessage(TVM_GETVISIBLECOUNT));
  }
  [[nodiscard]] UINT GetIndent() const { return static_cast<UINT>(SendMessage(TVM_GETINDENT)); }
  void SetIndent(UINT indent) { SendMessage(TVM_SETINDENT, indent); }
  HTREEITEM HitTest(POINT point, UINT *flags = nullptr) const;
  bool GetItemRect(HTREEITEM item, RECT *rect, bool textOnly) const;
  HIMAGELIST SetImageList(HIMAGELIST list, int which) {
    return static_cast<HIMAGELIST>(SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(which), list));
  }
  HIMAGELIST SetImageList(CImageList *list, int which) {
    return SetImageList(list ? list->GetSafeHandle() : 0, which);
  }
  [[nodiscard]] HIMAGELIST GetImageList(int which) const {
    return static_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(which)));
  }
  bool EnsureVisible(HTREEITEM item) { return SendMessage(TVM_ENSUREVISIBLE, 0, item) != 0; }
  bool SortChildren(HTREEITEM item) { return SendMessage(TVM_SORTCHILDREN, 0, item) != 0; }
  bool SortChildrenCB(const TVSORTCB *sort) {
    return SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(sort)) != 0;
  }
  // An image list of one image, the item's; the caller destroys it.
  HIMAGELIST CreateDragImage(HTREEITEM item) {
    return static_cast<HIMAGELIST>(SendMessage(TVM_CREATEDRAGIMAGE, 0, item));
  }
};

} // namespace host::ui
