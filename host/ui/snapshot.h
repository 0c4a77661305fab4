// What a window tree holds for a person, taken in one walk as plain records: each window's kind,
// id, label, text, states, place and contents (list, combo and tab items, tree items with their
// open branches, grid columns and rows, toolbar buttons, status bar panes). The records carry
// no formatting: the text views below render them, and a page may render them as JSON.
//
// Snapshot: every window, one line each, with its place and size and image ids, for failure
// messages and --geometry: kind, id, text (a password edit's masked), "@x,y WxH" and states
// (focus, hidden, disabled, default, checked, selection, limit, progress position, image lists),
// the contents below their control ("> " marks what is chosen, [+] and [-] closed and open tree
// branches). Frames show their bars, splitters and views as the windows they are.
//
// CompactView: the title, then one line per control a person can use, with its id, its label
// (the static text before it, or its own text), and its value or choices, no geometry.
#pragma once

#include "host/ui/window_messages.h"

#include <optional>
#include <string>
#include <vector>

namespace host::ui {

// An item of a list, combo box, tab control or tree, or a row of a grid.
struct SnapshotItem {
  std::string text;               // the item's text; a grid row's first cell
  std::vector<std::string> cells; // a grid row's cells, the first included
  bool selected = false;          // chosen (a list's current item, a tree's or grid's selection)
  bool hasChildren = false;       // trees: a branch
  bool expanded = false;          // trees: its children shown
  bool dropTarget = false;        // trees: highlighted as a drop target
  std::optional<int> image;       // trees and grids with an image list: the item's image
  std::vector<SnapshotItem> children; // trees: the children of an open branch
};

struct SnapshotColumn {
  std::string title;
  int width = 0;
};

struct SnapshotToolbarButton {
  bool separator = false;
  int command = 0;
  int image = 0;
  bool checked = false;
  bool enabled = true;
  bool hidden = false;
  std::string tip; // the tooltip its frame shows for it
};

struct SnapshotPane {
  std::string text;
  int width = 0;
};

struct WindowRecord {
  // "dialog", "button", "check", "radio", "group", "edit", "static", "picture", "frame",
  // "list", "combo", "tree", "grid", "tabs", "progress", "toolbar", "status-bar",
  // "frame-window", "splitter", "view", or "window" (with `className`).
  std::string kind;
  std::string className;
  std::optional<int> id;           // child windows: the control id (-1 for none)
  std::optional<std::string> text; // windows that show a text (a password edit's masked)
  std::string label;               // the static text just before the control, when there is one
  bool labels = false;             // a static text that is the label of the control after it
  std::string tip;                 // what the control says while the mouse rests on it
  RECT rect{};                     // in the parent's client area
  bool visible = true;
  bool enabled = true;
  bool focused = false;

  // Buttons, checks and radios: the check state (0 clear, 1 ticked, 2 undetermined).
  int check = 0;
  bool isDefault = false;
  std::optional<long> image; // a button's or picture's image id
  // Edits.
  std::uint32_t selectionStart = 0;
  std::uint32_t selectionEnd = 0;
  std::optional<long> limit; // when not the default limit
  bool password = false;
  bool readOnly = false;
  bool multiline = false;
  // Combo boxes: a person types the text (its edit box is not listed as a window of its own).
  bool editable = false;
  // Trees, grids and toolbars: the image list and its image count.
  std::optional<std::uint32_t> imageList;
  int imageCount = 0;
  // Grids.
  int scroll = 0;
  int top = 0;        // the first row in view
  int rowsInView = 0; // how many rows the client area shows whole
  bool headerDisabled = false;
  std::vector<SnapshotColumn> columns;
  // Progress bars.
  int position = 0;
  int low = 0;
  int high = 0;
  // Dialogs and views.
  bool closeBox = false;
  bool activeView = false;
  // Toolbars and status bars.
  std::vector<SnapshotToolbarButton> buttons;
  std::string tooltip;
  std::vector<SnapshotPane> panes;

  std::vector<SnapshotItem> items;
  std::vector<WindowRecord> children;
};

// Taken on the window's own thread; nothing when the window does not exist.
[[nodiscard]] std::optional<WindowRecord> SnapshotRecord(HWND window);

[[nodiscard]] std::string Snapshot(HWND window);
[[nodiscard]] std::string CompactView(HWND window);

} // namespace host::ui
