// The action language of the scripted user: one action a line, read from a script file, a
// stream or a person at a terminal. Blank lines and lines starting with '#' are skipped.
//   set CONTROL "text"            replaces an edit's text, typed character by character
//                                 ("" empties it)
//   clear CONTROL                 empties an edit box
//   type CONTROL "text"           types at the edit's caret
//   click CONTROL                 clicks a button (or into another control)
//   tick CONTROL | untick CONTROL clicks a check box unless it is already so
//   choose CONTROL "item" | #N    chooses a list or combo box item by its text or 0-based index
//   double-click CONTROL ["item" | #N]
//   focus CONTROL | focus none    gives the focus to a control, or to another application
//   enter | escape | tab | shift-tab | close   keys, and the dialog's close box
//   answer OK|Cancel|Yes|No|Abort|Retry|Ignore|TryAgain|Continue   answers a message box
//   pick "path" | pick cancel     answers a folder or file picker
//   menu "Text" | menu ID | menu cancel   takes a pop-up menu's item by its text (or its path
//                                 "Popup > Item") or command id, or closes the menu
//   expand CONTROL "item" | collapse CONTROL "item"   clicks a tree item's button
//   drag CONTROL "item" "target" [above]   drags a tree item onto another with the mouse,
//                                 dropped on the target's lower half (or its upper half)
//   context CONTROL ["item" | #N] right-clicks a control (a tree's item): its context menu
//   key "Ctrl+E"                  presses a key with its modifiers in the window: the focused
//                                 control takes it unless the frame's accelerators do
//   set-cell GRID ROW COLUMN "text"   clicks a grid cell and types into the edit box it opens
//   click-cell GRID ROW COLUMN    clicks a grid cell, and the button (Browse) its editor shows
//   choose-cell GRID ROW COLUMN "item" | #N   clicks a grid cell and chooses in its list or tree
//   scroll GRID ROW               scrolls a grid (a list control) so that row ROW is its first
//                                 in view, as a person drags its scroll box
// The document the person works in (while no modal dialog is open):
//   save | save-as "path"         saves the active document (under a new name)
//   goto "text" [N]               the insertion point before the N-th occurrence (1 the first)
//   goto-command N | goto-command KEYWORD [N]   the insertion point after the N-th command
//                                 marker (of that keyword: OPEN, REPEAT, END, ...)
//   paragraph-start N | paragraph-end N   the insertion point at the start or end of paragraph N
//   select-to "text" [N]          extends the selection from where it starts over that text
//   help | help ACTION            the actions with one line each, or one action's form
// In a tree, choose, double-click, expand and collapse take a shown item by its text or #N, its
// place among the shown rows; choose and double-click also take any item by its path
// "Branch > Item", opening the branches on the way; in a list control a row by its first cell;
// in a tab control a tab; in a toolbar a button by its tooltip or #N among the buttons. Grid rows
// and columns count from 1, as shown.
// CONTROL is a control id (1001) or the control's text in double quotes, '&' marks ignored; a
// quoted text also names the control whose label (the static text before it) reads so.
// Quoted texts take \" \\ \n and \t escapes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::ui {

enum class ActionKind {
  Set,
  Type,
  Click,
  Tick,
  Untick,
  Choose,
  DoubleClick,
  Focus,
  Enter,
  Escape,
  Tab,
  ShiftTab,
  Close,
  Answer,
  Pick,
  Menu,
  Expand,
  Collapse,
  Drag,
  Context,
  Key,
  Clear,
  SetCell,
  ClickCell,
  ChooseCell,
  Scroll,
  Save,
  SaveAs,
  Goto,
  GotoCommand,
  ParagraphStart,
  ParagraphEnd,
  SelectTo,
  Help,
};

// Actions on the document rather than on a dialog.
[[nodiscard]] bool IsDocumentAction(ActionKind kind);

struct ControlRef {
  std::optional<int> id;           // by id
  std::optional<std::string> text; // by its text; neither: no control (focus none)
  bool operator==(const ControlRef &) const = default;
};

struct UserAction {
  ActionKind kind = ActionKind::Enter;
  ControlRef control;
  std::string text;         // set, type, choose and double-click items, pick paths, menu items
  std::string target;       // drag: the item dropped on
  std::optional<int> index; // choose #N, menu ID, goto's occurrence, goto-command's N
  int row = 0;              // cell actions and scroll: 1-based
  int column = 0;
  int answer = 0;      // IDOK ... for answer
  bool cancel = false; // pick cancel, menu cancel
  bool above = false;  // drag: dropped on the target's upper half
  int line = 0;        // where a script had it, for messages
  bool operator==(const UserAction &) const = default;

  // The action as the language writes it.
  [[nodiscard]] std::string describe() const;
};

// `help`: every action with one line; `help ACTION`: its form and what it does. Empty for an
// unknown action.
[[nodiscard]] std::string ActionHelp(const std::string &action = {});

// One line of the language: an action, or nothing for a blank or comment line (error left
// empty) or a faulty one (error set).
[[nodiscard]] std::optional<UserAction> parseUserAction(std::string_view line, std::string &error);
// A whole script; a fault gives nothing and "line N: what is wrong".
[[nodiscard]] std::optional<std::vector<UserAction>> parseUserScript(std::string_view script,
                                                                     std::string &error);

// The word of a button code ("Yes") and back; 0 for an unknown word.
[[nodiscard]] std::string answerName(int button);
[[nodiscard]] int answerFromName(std::string_view name);

} // namespace host::ui
