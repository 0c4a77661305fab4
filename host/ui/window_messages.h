// The message vocabulary of the window system: parameter types, geometry records, the messages,
// notification codes and window styles the dialogs and controls speak, with their Win32 values.
#pragma once

#include "host/win32/win_types.h"

#include <cstdint>

namespace host::ui {

using host::win32::BOOL;
using host::win32::DWORD;
using host::win32::HWND;
using host::win32::LONG;
using host::win32::UINT;
using host::win32::WORD;

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD; // 0x00BBGGRR
using HDC = std::uint32_t;

struct POINT {
  LONG x = 0;
  LONG y = 0;
};

// The right and bottom edges lie just outside the rectangle: {10, 20, 110, 70} is 100 wide and 50
// high.
struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
  [[nodiscard]] LONG width() const { return right - left; }
  [[nodiscard]] LONG height() const { return bottom - top; }
  // One collapsed or inverted side is enough: {5, 5, 5, 9} is empty although its height is 4.
  [[nodiscard]] bool empty() const { return right <= left || bottom <= top; }
  bool operator==(const RECT &) const = default;
};

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
  bool operator==(const SIZE &) const = default;
};

// The header of every WM_NOTIFY record.
struct NMHDR {
  HWND hwndFrom = 0;
  std::uintptr_t idFrom = 0;
  UINT code = 0;
};

struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// Keeps the low 16 bits: 0x03000001 gives 0x0001. The result is unsigned, so a negative coordinate
// must be cast to a signed 16-bit type after unpacking.
constexpr WORD LOWORD(std::uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
// Shifts before masking, so bits above the low 32 of a 64-bit value drop out: 0x03000001 gives
// 0x0300.
constexpr WORD HIWORD(std::uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
// The high word is widened before the shift; as a plain WORD it would be promoted to int, and
// 0x8000 shifted by 16 would reach the sign bit. MAKEWPARAM(1, 0x0300) gives 0x03000001.
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
  return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}
// Joined as an unsigned 32-bit value and only then widened, so where pointers have 64 bits the
// upper half stays zero: two words of 0xFFFF give 0xFFFFFFFF, not -1.
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
  return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}

// Window messages.
inline constexpr UINT WM_NULL = 0x0000;
// CreateWindowEx sends this once the window is in the table; an answer of -1 makes it destroy the
// window and return 0.
inline constexpr UINT WM_CREATE = 0x0001;
// Reaches a window while its children still exist; WM_NCDESTROY follows when they are gone.
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
// lParam packs the new width and height as 16-bit words, as WM_MOVE packs x and y, so larger
// values are cut.
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
// wParam names the window that loses the focus, or 0; in WM_KILLFOCUS it names the one that gains
// it.
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
// wParam is the buffer size with the terminator, while the answer counts the copied bytes without
// it.
inline constexpr UINT WM_GETTEXT = 0x000D;
// DefWindowProc answers in bytes of UTF-8 without the terminator, so "é" counts as 2.
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
// EnableWindow sends this to an enabled window before disabling it, and the default handling lets
// go of the mouse capture.
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
// lParam points to a record that begins with an NMHDR; its code decides which larger record may be
// read from the same address.
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
// The last message a window gets from DestroyWindow. Objects that delete themselves, such as
// views, wait for it.
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
// wParam is the timer's id. A nonzero lParam is the timer's procedure, which DispatchMessage calls
// in place of the window.
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
// Goes to the window that loses the capture, with the new holder, or 0, in lParam.
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_MOVING = 0x0216;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
// The frame framework's own: a status text by string id (wParam), the views' first update, and
// the idle pass's command-state update (wParam nonzero: disable what nobody handles).
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362;
// CView's message map turns this into a call of OnInitialUpdate.
inline constexpr UINT WM_INITIALUPDATE = 0x0363;
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0364;
// From here on numbers belong to the window class, so one value can mean different things to a
// dialog and to a control.
inline constexpr UINT WM_USER = 0x0400;

// Dialog messages.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
// WM_USER + 1 is 0x0401, and means this only when sent to a dialog.
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
// Stands in the high word of the DM_GETDEFID answer, with the id in the low word: default button 1
// gives 0x534B0001. An answer of 0 thus means that there is none.
inline constexpr WORD DC_HASDEFID = 0x534B;

// WM_ACTIVATE states.
inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;

// The low four bits of a system command are not part of its number, so mask with 0xFFF0 before
// comparing: 0xF061 becomes 0xF060, SC_CLOSE.
inline constexpr WPARAM SC_SIZE = 0xF000;
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_RESTORE = 0xF120;

// Scroll bars and the mouse buttons held during a move.
inline constexpr int SB_HORZ = 0;
// Both bar numbers serve as indexes into a window's two stored scroll positions, so they must stay
// 0 and 1.
inline constexpr int SB_VERT = 1;
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;

// Common notification codes (WM_NOTIFY) the controls send.
inline constexpr UINT NM_CLICK = static_cast<UINT>(-2);
// Common codes are small negatives held in an unsigned type: -3 becomes 0xFFFFFFFD, far from the
// positive codes of WM_COMMAND.
inline constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
inline constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
inline constexpr UINT NM_KILLFOCUS = static_cast<UINT>(-8);

// Icon sizes for WM_SETICON.
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

// Keys the scripted user presses.
inline constexpr WPARAM VK_TAB = 0x09;
inline constexpr WPARAM VK_RETURN = 0x0D;
inline constexpr WPARAM VK_ESCAPE = 0x1B;
inline constexpr WPARAM VK_SPACE = 0x20;
inline constexpr WPARAM VK_PRIOR = 0x21;
inline constexpr WPARAM VK_NEXT = 0x22;
inline constexpr WPARAM VK_END = 0x23;
inline constexpr WPARAM VK_HOME = 0x24;
inline constexpr WPARAM VK_LEFT = 0x25;
inline constexpr WPARAM VK_UP = 0x26;
inline constexpr WPARAM VK_RIGHT = 0x27;
inline constexpr WPARAM VK_DOWN = 0x28;
inline constexpr WPARAM VK_INSERT = 0x2D;
inline constexpr WPARAM VK_DELETE = 0x2E;
inline constexpr WPARAM VK_F1 = 0x70;
inline constexpr WPARAM VK_SHIFT = 0x10;
inline constexpr WPARAM VK_CONTROL = 0x11;
inline constexpr WPARAM VK_MENU = 0x12;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
// ShowWindow in this toolkit only tells SW_HIDE from the rest; the other commands all make the
// window visible.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
// The tab stop and group bits have this meaning on child windows; Win32 uses the same two bits for
// the maximize and minimize boxes of top-level windows.
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_BORDER = 0x00800000;
// Two bits, WS_BORDER | WS_DLGFRAME. A test for a caption must compare both, since a window with
// only a border also gives a nonzero result for style & WS_CAPTION.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
// A set bit means disabled, so a style without it makes an enabled window.
inline constexpr DWORD WS_DISABLED = 0x08000000;
// Tells only of the window itself; IsWindowVisible also wants the bit on each parent above it.
inline constexpr DWORD WS_VISIBLE = 0x10000000;
// Decides how CreateWindowEx reads its parent argument: with this bit it is the parent and must
// exist, without it the owner.
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
// Adds up to 0x00CC0000. WS_OVERLAPPED is zero and adds no bit, so it cannot be tested for with a
// mask.
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
// The low 16 style bits belong to the window class: 0x80 is this on a dialog but ES_AUTOHSCROLL on
// an edit control.
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD DS_CENTER = 0x0800;

// Static controls.
inline constexpr DWORD SS_LEFT = 0x00;
inline constexpr DWORD SS_CENTER = 0x01;
inline constexpr DWORD SS_RIGHT = 0x02;
inline constexpr DWORD SS_ICON = 0x03;
inline constexpr DWORD SS_BLACKRECT = 0x04;
inline constexpr DWORD SS_BLACKFRAME = 0x07;
inline constexpr DWORD SS_BITMAP = 0x0E;
inline constexpr DWORD SS_ETCHEDFRAME = 0x12;
// The low five bits hold one type number, not flags, so mask and compare: SS_ICON, 3, has the bits
// of SS_CENTER and SS_RIGHT together.
inline constexpr DWORD SS_TYPEMASK = 0x1F;
// Lies outside SS_TYPEMASK, so it combines with any static type.
inline constexpr DWORD SS_NOTIFY = 0x100;
inline constexpr UINT STM_SETIMAGE = 0x0172;
inline constexpr UINT STM_GETIMAGE = 0x0173;
inline constexpr WORD STN_CLICKED = 0;

// Buttons.
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_CHECKBOX = 0x2;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_RADIOBUTTON = 0x4;
inline constexpr DWORD BS_3STATE = 0x5;
inline constexpr DWORD BS_AUTO3STATE = 0x6;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
// Button types are numbers as well: 0x50010009 & 0xF is 9, BS_AUTORADIOBUTTON. Testing single bits
// would take BS_3STATE, 5, for a BS_RADIOBUTTON, 4.
inline constexpr DWORD BS_TYPEMASK = 0xF;
inline constexpr DWORD BS_NOTIFY = 0x4000;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr UINT BM_GETIMAGE = 0x00F6;
inline constexpr UINT BM_SETIMAGE = 0x00F7;
inline constexpr WPARAM IMAGE_BITMAP = 0;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;
inline constexpr WPARAM BST_INDETERMINATE = 2;
// A bit added to the check state in the BM_GETSTATE answer: 0x9 is a checked button with the
// focus.
inline constexpr LRESULT BST_FOCUS = 0x8;
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD BN_DOUBLECLICKED = 5;
inline constexpr WORD BN_SETFOCUS = 6;
inline constexpr WORD BN_KILLFOCUS = 7;

// Edit controls.
inline constexpr DWORD ES_LEFT = 0x0000;
// Left alignment is zero, so it is recognised by the absence of both this bit and ES_RIGHT.
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
// A second name for the same number, so a switch can have a case for only one of the two.
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_MAXTEXT = 0x0501;

// List boxes.
inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SELECTSTRING = 0x018C;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
// Index 0 is a valid row, so failure is -1; compare with LB_ERR and do not test for zero.
inline constexpr LRESULT LB_ERR = -1;
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
// Notification numbers only make sense with the sender's class: 4 is a list box gaining the focus
// but a combo box losing it, CBN_KILLFOCUS.
inline constexpr WORD LBN_SETFOCUS = 4;
inline constexpr WORD LBN_KILLFOCUS = 5;

// Combo boxes.
inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
// CBS_DROPDOWNLIST, 3, contains the bits of both other types, so compare the masked value; style &
// CBS_DROPDOWN alone is nonzero for a drop-down list too.
inline constexpr DWORD CBS_TYPEMASK = 0x0003;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr UINT CB_GETEDITSEL = 0x0140;
inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_SETEDITSEL = 0x0142;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr LRESULT CB_ERR = -1;
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_DBLCLK = 2;
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr WORD CBN_EDITCHANGE = 5;
inline constexpr WORD CBN_EDITUPDATE = 6;
inline constexpr WORD CBN_SELENDOK = 9;
// The edit box of a combo box a person types in (CBS_SIMPLE, CBS_DROPDOWN): its child window.
inline constexpr int COMBO_EDIT_ID = 1001;

// WM_GETDLGCODE answers.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
// These answers are flags that a control adds together: a default push button gives DLGC_BUTTON |
// DLGC_DEFPUSHBUTTON, 0x2010.
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// The button codes a dialog or a box ends with.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

// Window classes the toolkit provides, by the names layouts and CreateWindowEx use.
inline constexpr const char *WC_STATIC = "Static";
// CreateWindowEx looks class names up by exact spelling, upper and lower case included.
inline constexpr const char *WC_BUTTON = "Button";
inline constexpr const char *WC_EDIT = "Edit";
inline constexpr const char *WC_LISTBOX = "ListBox";
inline constexpr const char *WC_COMBOBOX = "ComboBox";
inline constexpr const char *WC_DIALOG = "#32770";
inline constexpr const char *WC_TREEVIEW = "SysTreeView32";
inline constexpr const char *WC_LISTVIEW = "SysListView32";
inline constexpr const char *WC_HEADER = "SysHeader32";
inline constexpr const char *WC_TABCONTROL = "SysTabControl32";
inline constexpr const char *PROGRESS_CLASS = "msctls_progress32";
inline constexpr const char *TOOLBARCLASSNAME = "ToolbarWindow32";
inline constexpr const char *STATUSCLASSNAME = "msctls_statusbar32";
inline constexpr const char *WC_FRAME = "FrameWindow";
inline constexpr const char *WC_SPLITTER = "SplitterWindow";
// The class CView::Create makes its window from.
inline constexpr const char *WC_VIEW = "ViewWindow";

} // namespace host::ui
