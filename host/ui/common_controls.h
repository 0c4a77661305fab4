// The small common controls: the progress bar and the tab control, their messages with their
// Win32 values, and the MFC wrappers the dialogs use.
#pragma once

#include "host/ui/cwnd.h"
#include "host/ui/images.h"

#include <string>

namespace host::ui {

// Progress bars: the range is 0 to 100 and the step 10 until set.
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
// Positions and steps travel in wParam, while the two range setters differ in how they carry their
// bounds (see SetRange and SetRange32).
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;

struct PBRANGE {
  int iLow = 0;
  int iHigh = 0;
};

// Tab controls.
inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETIMAGELIST = TCM_FIRST + 2;
inline constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_GETITEM = TCM_FIRST + 5;
inline constexpr UINT TCM_SETITEM = TCM_FIRST + 6;
inline constexpr UINT TCM_INSERTITEM = TCM_FIRST + 7;
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
inline constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_PARAM = 0x0008;
inline constexpr UINT TCHT_NOWHERE = 0x0001;
// Two bits joined, 0x0002 for the tab's icon and 0x0004 for its label, so test flags with & rather
// than for equality.
inline constexpr UINT TCHT_ONITEM = 0x0006;
// The NMHDR code is unsigned, so -551 is stored as 0xFFFFFDD9; a comparison with a plain negative
// number needs the same cast.
inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
inline constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);

// By the Win32 convention `mask` names the fields that take part in a call. When text is read,
// pszText is the caller's buffer and cchTextMax its size.
struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  char *pszText = nullptr;
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};

// The caller fills `pt`; TCM_HITTEST answers with the tab's index and puts the TCHT_ value in
// `flags`.
struct TCHITTESTINFO {
  POINT pt;
  UINT flags = 0;
};

// Tab geometry: a row of tabs at the top, each as wide as its text plus 16 pixels.
inline constexpr int TAB_HEIGHT = 20;

// A tab's text, through TCM_GETITEM.
[[nodiscard]] std::string GetTabText(HWND tabs, int index);

class CProgressCtrl : public CWnd {
public:
  // Both bounds share one lParam, 16 bits each, the lower one in the low word: 0 and 100 travel as
  // 0x00640000. Bounds outside -32768 to 32767 need SetRange32.
  void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
  // Each bound has a parameter to itself, so a range up to 100000 arrives whole.
  void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, lower, upper); }
  void GetRange(int &lower, int &upper) const;
  int SetPos(int position) { return static_cast<int>(SendMessage(PBM_SETPOS, position)); }
  [[nodiscard]] int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
  int OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, delta)); }
  int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, step)); }
  int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

// Adds no fields to CWnd: tabs, selection and image list belong to the window, so m_hWnd must be a
// tab control before these calls mean anything.
class CTabCtrl : public CWnd {
public:
  // The index of the new tab, or -1.
  int InsertItem(int index, const std::string &text, int image = -1);
  bool DeleteItem(int index) { return SendMessage(TCM_DELETEITEM, index) != 0; }
  bool DeleteAllItems() { return SendMessage(TCM_DELETEALLITEMS) != 0; }
  [[nodiscard]] int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
  [[nodiscard]] int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
  // By the Win32 convention this answers the index selected before, or -1, and sends neither
  // TCN_SELCHANGING nor TCN_SELCHANGE.
  int SetCurSel(int index) { return static_cast<int>(SendMessage(TCM_SETCURSEL, index)); }
  [[nodiscard]] std::string GetItemText(int index) const { return GetTabText(m_hWnd, index); }
  // The control writes through the pointer carried in lParam; use the rectangle only when the
  // answer is true.
  bool GetItemRect(int index, RECT *rect) const {
    return SendMessage(TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)) != 0;
  }
  // The list goes in lParam and wParam stays 0. The answer is the list used before, which the
  // caller may still have to release.
  HIMAGELIST SetImageList(HIMAGELIST list) {
    return static_cast<HIMAGELIST>(SendMessage(TCM_SETIMAGELIST, 0, list));
  }
};

} // namespace host::ui
