// The controls' own rules, driven by messages as a dialog's code and the scripted user send them.
#include "toolkit_fixture.h"

#include "host/ui/control_classes.h"
#include "host/ui/cwnd.h"

#include <gtest/gtest.h>

using namespace host::ui;

namespace {

// A frame that writes down every notification its controls send: "id:code".
struct Frame : CWnd {
  std::vector<std::string> heard;
  Frame() {
    // EXPECT and not ASSERT, since ASSERT returns from the function and a constructor cannot use
    // it.
    EXPECT_TRUE(
        CreateEx(0, "", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300}, nullptr, 0));
  }
  bool OnCommand(WPARAM wParam, LPARAM) override {
    // WM_COMMAND carries the control id in the low word and the notice code in the high one.
    // Returning true marks it as handled.
    heard.push_back(std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
    return true;
  }
  HWND add(const char *className, DWORD style, int id, const std::string &text = "") {
    return CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, m_hWnd,
                          static_cast<UINT>(id));
  }
};

class ControlsTest : public ToolkitTest {};

// The last argument is for text or a buffer; without it lParam is 0. Where lParam is a number, the
// tests call SendMessage directly.
LRESULT send(HWND window, UINT message, WPARAM wParam = 0, const char *text = nullptr) {
  return SendMessage(window, message, wParam, reinterpret_cast<LPARAM>(text));
}

TEST_F(ControlsTest, ClicksChangeAutomaticButtonsAndLeaveManualOnesToTheParent) {
  struct Case {
    DWORD style;
    int clicks;
    LRESULT check;
  };
  // Three-state buttons go from unchecked to checked to indeterminate and back, so 2 clicks end at
  // indeterminate and 3 at unchecked. The styles that are not automatic stay unchecked but still
  // report each click, so the parent can set the state.
  const Case cases[] = {
      {BS_AUTOCHECKBOX, 1, BST_CHECKED},
      {BS_AUTOCHECKBOX, 2, BST_UNCHECKED},
      {BS_CHECKBOX, 1, BST_UNCHECKED},
      {BS_AUTO3STATE, 2, BST_INDETERMINATE},
      {BS_AUTO3STATE, 3, BST_UNCHECKED},
      {BS_RADIOBUTTON, 1, BST_UNCHECKED},
      {BS_PUSHBUTTON, 1, 0},
  };
  for (const Case &c : cases) {
    // A new frame for each row starts with an empty list, so the count of 10:0 notices, BN_CLICKED
    // from control 10, must equal the clicks.
    Frame frame;
    HWND button = frame.add(WC_BUTTON, c.style, 10);
    for (int i = 0; i < c.clicks; ++i)
      send(button, BM_CLICK);
    EXPECT_EQ(send(button, BM_GETCHECK), c.check) << c.style << " x" << c.clicks;
    EXPECT_EQ(frame.heard, std::vector<std::string>(static_cast<std::size_t>(c.clicks), "10:0"));
  }
  Frame frame;
  HWND disabled = frame.add(WC_BUTTON, BS_AUTOCHECKBOX | WS_DISABLED, 11);
  send(disabled, BM_CLICK);
  EXPECT_EQ(send(disabled, BM_GETCHECK), 0);
  EXPECT_TRUE(frame.heard.empty());
}

TEST_F(ControlsTest, AnAutomaticRadioButtonUnchecksTheOthersOfItsGroupOnly) {
  Frame frame;
  // WS_GROUP opens a group that runs to the next control with that style: 1 to 3 are one group and
  // 4 starts another.
  HWND a = frame.add(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 1);
  HWND b = frame.add(WC_BUTTON, BS_AUTORADIOBUTTON, 2);
  HWND c = frame.add(WC_BUTTON, BS_AUTORADIOBUTTON, 3);
  HWND d = frame.add(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 4);
  send(a, BM_SETCHECK, BST_CHECKED);
  send(d, BM_SETCHECK, BST_CHECKED);
  send(c, BM_CLICK);
  EXPECT_EQ(send(a, BM_GETCHECK), 0);
  EXPECT_EQ(send(b, BM_GETCHECK), 0);
  EXPECT_EQ(send(c, BM_GETCHECK), 1);
  EXPECT_EQ(send(d, BM_GETCHECK), 1) << "another group";
  EXPECT_EQ(frame.GetCheckedRadioButton(1, 3), 3);
  frame.CheckRadioButton(1, 3, 2);
  EXPECT_EQ(frame.GetCheckedRadioButton(1, 3), 2);
}

TEST_F(ControlsTest, TypingKeepsToTheEditsRules) {
  struct Case {
    DWORD style;
    WPARAM limit; // 0: the default
    const char *before;
    LPARAM selectFrom;
    LPARAM selectTo;
    const char *typed; // '\b' is Backspace
    const char *after;
    // Position after typing, counted in characters and not in bytes. No selection may be left, so
    // the start and the end must both equal it.
    DWORD caret;
    int changes;
    int full; // EN_MAXTEXT notices
  };
  // Limits count characters: with limit 2, the two-byte letter leaves room for the euro sign, and
  // only the ! is refused. Each refused character brings one EN_MAXTEXT, so cde typed onto ab with
  // limit 3 changes once and is refused twice. Backspace with a selection removes the selection as
  // one change, and on an empty text it changes nothing.
  const Case cases[] = {
      {0, 0, "", 0, 0, "abc", "abc", 3, 3, 0},
      {0, 3, "ab", 2, 2, "cde", "abc", 3, 1, 2},
      {0, 3, "abc", 0, -1, "xy", "xy", 2, 2, 0}, // a selection is replaced
      {0, 2, "\xc3\xa9", 1, 1, "\xe2\x82\xac!", "\xc3\xa9\xe2\x82\xac", 2, 1, 1}, // characters
      {0, 0, "abc", 3, 3, "\b\b", "a", 1, 2, 0},
      {0, 0, "abc", 0, 2, "\b", "c", 0, 1, 0},
      {0, 0, "", 0, 0, "\b", "", 0, 0, 0},
      {ES_READONLY, 0, "abc", 3, 3, "d", "abc", 3, 0, 0},
      {ES_NUMBER, 0, "", 0, 0, "1a2", "12", 2, 2, 0},
  };
  for (const Case &c : cases) {
    Frame frame;
    HWND edit = frame.add(WC_EDIT, c.style, 5, c.before);
    if (c.limit)
      send(edit, EM_LIMITTEXT, c.limit);
    SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(c.selectFrom), c.selectTo);
    for (const char *p = c.typed; *p; ++p) {
      // Whole UTF-8 characters as code points.
      char32_t code = static_cast<unsigned char>(*p);
      // WM_CHAR takes a code point here, so a UTF-8 sequence is joined first: E2 82 AC gives
      // 0x2000 | 0x80 | 0x2C, which is 0x20AC. Sequences of four bytes are not joined, so typed
      // texts have to stay within three.
      if (code >= 0xE0) {
        code = ((code & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        p += 2;
      } else if (code >= 0xC0) {
        code = ((code & 0x1F) << 6) | (p[1] & 0x3F);
        p += 1;
      }
      send(edit, WM_CHAR, code);
    }
    EXPECT_EQ(GetWindowTextString(edit), c.after) << c.typed;
    // 9 is a caret no row expects, so a message that leaves the variables alone cannot pass.
    DWORD start = 9;
    DWORD end = 9;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, c.caret) << c.typed;
    EXPECT_EQ(end, c.caret) << c.typed;
    // 5 is the edit's id; 768 is EN_CHANGE and 1281 is EN_MAXTEXT.
    EXPECT_EQ(std::count(frame.heard.begin(), frame.heard.end(), "5:768"), c.changes) << c.typed;
    EXPECT_EQ(std::count(frame.heard.begin(), frame.heard.end(), "5:1281"), c.full) << c.typed;
    EXPECT_EQ(send(edit, EM_GETMODIFY), c.changes > 0 ? 1 : 0) << c.typed;
  }
}

TEST_F(ControlsTest, TheProgramMaySetMoreThanTheLimitAndChangeThePasswordCharacter) {
  Frame frame;
  HWND edit = frame.add(WC_EDIT, ES_PASSWORD, 5);
  send(edit, EM_LIMITTEXT, 2);
  SetWindowText(edit, "longer");
  EXPECT_EQ(GetWindowTextString(edit), "longer") << "the limit is for typing";
  EXPECT_EQ(frame.heard, (std::vector<std::string>{"5:1024", "5:768"})) << "update, then change";
  EXPECT_EQ(send(edit, EM_GETPASSWORDCHAR), '*');
  send(edit, EM_SETPASSWORDCHAR, '#');
  EXPECT_EQ(send(edit, EM_GETPASSWORDCHAR), '#');
  send(edit, EM_SETPASSWORDCHAR, 0);
  EXPECT_EQ(GetWindowStyle(edit) & ES_PASSWORD, 0u);
  send(edit, EM_SETREADONLY, 1);
  EXPECT_NE(GetWindowStyle(edit) & ES_READONLY, 0u);
}

TEST_F(ControlsTest, ListBoxesKeepItemsSortedWithTheirDataAndTheSelectionOnItsItem) {
  Frame frame;
  HWND list = frame.add(WC_LISTBOX, LBS_SORT | LBS_NOTIFY, 7);
  for (const char *text : {"beta", "Alpha", "gamma", "alpha2"}) {
    // In a sorted box the answer is the index where the item landed, not the count: alpha2 goes in
    // at 1, between Alpha and beta. The data is set right away, before later inserts move the
    // item, and must then move with it.
    LRESULT at = send(list, LB_ADDSTRING, 0, text);
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), text[0]);
  }
  std::vector<std::string> order;
  for (LRESULT i = 0; i < send(list, LB_GETCOUNT); ++i) {
    char text[32];
    send(list, LB_GETTEXT, static_cast<WPARAM>(i), text);
    order.push_back(text + std::string("/") + static_cast<char>(send(list, LB_GETITEMDATA, i)));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Alpha/A", "alpha2/a", "beta/b", "gamma/g"}));
  EXPECT_EQ(send(list, LB_SETCURSEL, 2), 2);
  EXPECT_TRUE(frame.heard.empty()) << "a selection the program makes is silent";
  send(list, LB_DELETESTRING, 0);
  // Index 0 went away, so beta moves from 2 to 1 and the selection follows. Deleting beta itself
  // next leaves no selection, LB_ERR, rather than passing it to a neighbour.
  EXPECT_EQ(send(list, LB_GETCURSEL), 1) << "the selection stays on beta";
  send(list, LB_DELETESTRING, 1);
  EXPECT_EQ(send(list, LB_GETCURSEL), LB_ERR);
  // The search begins behind after and wraps round: ALPHA after 0 starts at 1, meets only gamma
  // and comes back to find alpha2 at 0. With -1 it begins at the first item, and a start past the
  // end, as 5, still finds gamma. Letter case is ignored, and only the exact search needs the
  // whole text.
  struct Find {
    UINT message;
    WPARAM after;
    const char *text;
    LRESULT found;
  };
  // alpha2, gamma remain.
  const Find finds[] = {
      {LB_FINDSTRING, static_cast<WPARAM>(-1), "G", 1},
      {LB_FINDSTRING, 0, "ALPHA", 0},
      {LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "alpha", LB_ERR},
      {LB_FINDSTRINGEXACT, 1, "ALPHA2", 0},
      {LB_FINDSTRING, 5, "gam", 1},
  };
  for (const Find &f : finds)
    EXPECT_EQ(send(list, f.message, f.after, f.text), f.found) << f.text;
  EXPECT_EQ(send(list, LB_GETTEXTLEN, 9), LB_ERR);
  EXPECT_EQ(send(list, LB_INSERTSTRING, 9, "x"), LB_ERR);
  EXPECT_EQ(send(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), "last"), 2) << "unsorted insert";
}

TEST_F(ControlsTest, ChoosingFromADropDownListNotifiesInWindowsOrder) {
  Frame frame;
  HWND combo = frame.add(WC_COMBOBOX, CBS_DROPDOWNLIST, 13);
  for (const char *text : {"red", "green"})
    send(combo, CB_ADDSTRING, 0, text);
  UserAction choose;
  choose.kind = ActionKind::Choose;
  choose.control.id = 13;
  choose.text = "green";
  EXPECT_EQ(ApplyAction(frame.m_hWnd, choose), "");
  // Focus, drop-down, end ok, close-up, change.
  EXPECT_EQ(frame.heard, (std::vector<std::string>{"13:3", "13:7", "13:9", "13:8", "13:1"}));
  EXPECT_EQ(GetWindowTextString(combo), "green");
  EXPECT_FALSE(SetWindowText(combo, "other")) << "a drop-down list shows only its items";
  EXPECT_EQ(GetWindowTextString(combo), "green");
}

// A combo box a person types in: its text lives in its own edit box, which `set` and `type` reach
// through the combo box's id, and whose changes the parent hears as the combo box's; a chosen
// item or a text the program sets fills the edit box silently.
TEST_F(ControlsTest, TypingIntoAnEditableComboChangesItsTextAndTellsTheParent) {
  for (DWORD type : {CBS_DROPDOWN, CBS_SIMPLE}) {
    Frame frame;
    HWND combo = frame.add(WC_COMBOBOX, type, 14);
    for (const char *text : {"Rpt", "Report"})
      send(combo, CB_ADDSTRING, 0, text);
    send(combo, CB_SETCURSEL, 1);
    EXPECT_EQ(GetWindowTextString(combo), "Report");
    EXPECT_TRUE(SetWindowText(combo, "Out"));
    EXPECT_EQ(GetWindowTextString(combo), "Out");
    EXPECT_TRUE(frame.heard.empty()) << "the program's own changes are silent";

    UserAction set;
    set.kind = ActionKind::Set;
    set.control.id = 14;
    // Ab replaces Out and yet is heard as two typed characters; clearing the old text brings no
    // notice of its own.
    set.text = "Ab";
    EXPECT_EQ(ApplyAction(frame.m_hWnd, set), "");
    EXPECT_EQ(GetWindowTextString(combo), "Ab");
    // Focus, then an update and a change for each character typed.
    EXPECT_EQ(frame.heard, (std::vector<std::string>{"14:3", "14:6", "14:5", "14:6", "14:5"}))
        << type;
    UserAction type2 = set;
    type2.kind = ActionKind::Type;
    type2.text = "c";
    EXPECT_EQ(ApplyAction(frame.m_hWnd, type2), "");
    EXPECT_EQ(GetWindowTextString(combo), "Abc");
    // Abc already has 3 characters, so the next c is turned away. The action still answers with an
    // empty string, and only the unchanged text shows it.
    send(combo, CB_LIMITTEXT, 3);
    EXPECT_EQ(ApplyAction(frame.m_hWnd, type2), "");
    EXPECT_EQ(GetWindowTextString(combo), "Abc") << "the limit holds for typing";
  }
  Frame frame;
  HWND list = frame.add(WC_COMBOBOX, CBS_DROPDOWNLIST, 15);
  UserAction set;
  set.kind = ActionKind::Set;
  set.control.id = 15;
  set.text = "x";
  EXPECT_EQ(ApplyAction(frame.m_hWnd, set), "control 15 is not an edit box");
  EXPECT_EQ(ComboBoxEdit(list), 0u);
}

TEST_F(ControlsTest, APictureKeepsItsImageAndANotifyingStaticReportsClicks) {
  Frame frame;
  HWND picture = frame.add(WC_STATIC, SS_BITMAP | SS_NOTIFY, 9);
  // STM_SETIMAGE answers the image it replaces, 0 at first, and keeps the number it is given; 403
  // and 404 are only handles here.
  EXPECT_EQ(SendMessage(picture, STM_SETIMAGE, 0, 403), 0);
  EXPECT_EQ(SendMessage(picture, STM_SETIMAGE, 0, 404), 403);
  EXPECT_EQ(send(picture, STM_GETIMAGE), 404);
  send(picture, WM_LBUTTONDOWN);
  EXPECT_EQ(frame.heard, std::vector<std::string>{"9:0"});
}

} // namespace
