// Edit controls: the text, a selection counted in characters, the limit a person's typing keeps
// to (the program may set longer texts), password masking, read-only and numbers-only input.
#include "host/ui/control_classes.h"

#include "host/ui/message_box.h"

#include <algorithm>
#include <memory>

namespace host::ui {
namespace {

constexpr std::size_t defaultLimit = 32767;
constexpr std::size_t unlimited = 0x7FFFFFFE;
constexpr WPARAM backspace = 8;

// The text itself is not here but in the window, and is split into characters for each edit. The
// functions below leave `start` no greater than `end`.
struct EditData : ClassData {
  std::size_t start = 0; // selection, in characters; the caret is at `end`
  std::size_t end = 0;
  std::size_t limit = defaultLimit;
  char passwordChar = '*';
  bool modified = false;
};

EditData &editDataOf(HWND window) { return ClassDataOf<EditData>(window); }

// Call it once the new text and selection are stored, since the parent may read them from its
// handler.
void changed(HWND window) {
  NotifyParent(window, EN_UPDATE);
  NotifyParent(window, EN_CHANGE);
}

// Encodes a whole code point, not a UTF-16 unit: é (0xE9) becomes C3 A9, from 0xC0 | 3 and 0x80 |
// 0x29.
std::string utf8Of(WPARAM codePoint) {
  std::string text;
  auto c = static_cast<char32_t>(codePoint);
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

// Replaces the selection with `inserted`, leaving the caret after it.
void replaceSelection(HWND window, EditData &data, const std::vector<std::string> &inserted) {
  // Selecting 1 to 3 in "héllo" and inserting "a" removes "él", gives "halo" and puts the caret at
  // 2. Limit, input styles, the modified flag and notices are left to the callers.
  std::vector<std::string> characters = SplitCharacters(WindowTextOf(window));
  // Both ends are held to the present length, since erasing past the end of the vector would be
  // undefined.
  std::size_t first = std::min({data.start, data.end, characters.size()});
  std::size_t last = std::min(std::max(data.start, data.end), characters.size());
  characters.erase(characters.begin() + static_cast<std::ptrdiff_t>(first),
                   characters.begin() + static_cast<std::ptrdiff_t>(last));
  characters.insert(characters.begin() + static_cast<std::ptrdiff_t>(first), inserted.begin(),
                    inserted.end());
  StoreWindowText(window, JoinCharacters(characters, 0, characters.size()));
  data.start = data.end = first + inserted.size();
}

// A character a person typed.
void typeCharacter(HWND window, WPARAM codePoint) {
  EditData &data = editDataOf(window);
  const DWORD style = GetWindowStyle(window);
  if (style & ES_READONLY) {
    MessageBeep(0);
    return;
  }
  const std::size_t length = SplitCharacters(WindowTextOf(window)).size();
  const std::size_t selected = std::max(data.start, data.end) - std::min(data.start, data.end);
  if (codePoint == backspace) {
    // With nothing selected, the character before the caret becomes the selection, so the call
    // below erases it. At position 0 nothing changes and no notice goes out.
    if (selected == 0 && data.end > 0)
      data.start = data.end - 1;
    else if (selected == 0)
      return;
    replaceSelection(window, data, {});
  } else {
    // Backspace was dealt with above, so a numbers-only box can still be corrected.
    if ((style & ES_NUMBER) && (codePoint < '0' || codePoint > '9')) {
      MessageBeep(0);
      return;
    }
    // Selected characters make room for the new one. With limit 5 and five characters, typing over
    // two selected ones gives 4 and passes; with none selected it gives 6, and the parent hears
    // EN_MAXTEXT instead of a change.
    if (length - selected + 1 > data.limit) {
      NotifyParent(window, EN_MAXTEXT);
      return;
    }
    replaceSelection(window, data, {utf8Of(codePoint)});
  }
  // Set before the notices, so a handler that asks EM_GETMODIFY already gets 1.
  data.modified = true;
  changed(window);
}

void setSelection(HWND window, WPARAM from, LPARAM to) {
  EditData &data = editDataOf(window);
  const std::size_t length = SplitCharacters(WindowTextOf(window)).size();
  // A caller's -1 arrives as a huge unsigned value; the cast makes it negative again for the test
  // below.
  const auto start = static_cast<std::ptrdiff_t>(static_cast<std::intptr_t>(from));
  if (start < 0) {
    data.start = data.end; // takes the selection away, the caret stays
    return;
  }
  data.start = std::min(static_cast<std::size_t>(start), length);
  // A negative end means the end of the text: 0 and -1 select all of "héllo" as 0 to 5, though it
  // has six bytes.
  data.end = to < 0 ? length : std::min(static_cast<std::size_t>(to), length);
  // Reversed ends are put in order, so 4 and 1 become 1 to 4 with the caret at 4.
  if (data.start > data.end)
    std::swap(data.start, data.end);
}

} // namespace

LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_CREATE:
    editDataOf(window);
    return 0;
  // Positions in the old text mean nothing in the new one, so the caret returns to 0. The notices
  // go out for the program's text too, which is why the combo box sets its `quiet` flag around
  // this message.
  case WM_SETTEXT: {
    EditData &data = editDataOf(window);
    StoreWindowText(window, lParam ? reinterpret_cast<const char *>(lParam) : "");
    data.start = data.end = 0;
    data.modified = false;
    changed(window);
    return 1;
  }
  case WM_CHAR:
    typeCharacter(window, wParam);
    return 0;
  case EM_GETSEL: {
    const EditData &data = editDataOf(window);
    // Either pointer may be null. The packed answer has only 16 bits for each position, so
    // positions above 65535 need the pointers.
    if (wParam)
      *reinterpret_cast<DWORD *>(wParam) = static_cast<DWORD>(data.start);
    if (lParam)
      *reinterpret_cast<DWORD *>(lParam) = static_cast<DWORD>(data.end);
    return static_cast<LRESULT>(
        MAKELPARAM(static_cast<WORD>(data.start), static_cast<WORD>(data.end)));
  }
  case EM_SETSEL:
    setSelection(window, wParam, lParam);
    return 0;
  // Read-only, numbers-only and the limit bind typing alone; this message passes them by. A null
  // text deletes the selection.
  case EM_REPLACESEL: {
    EditData &data = editDataOf(window);
    replaceSelection(window, data,
                     SplitCharacters(lParam ? reinterpret_cast<const char *>(lParam) : ""));
    changed(window);
    return 0;
  }
  case EM_LIMITTEXT:
    // Zero lifts the limit to the largest value used here. A text already longer is not cut; it
    // only stops further typing.
    editDataOf(window).limit = wParam == 0 ? unlimited : wParam;
    return 0;
  case EM_GETLIMITTEXT:
    return static_cast<LRESULT>(editDataOf(window).limit);
  case EM_SETPASSWORDCHAR: {
    const DWORD style = GetWindowStyle(window);
    if (wParam == 0) {
      SetWindowStyle(window, style & ~ES_PASSWORD);
    } else {
      editDataOf(window).passwordChar = static_cast<char>(wParam);
      SetWindowStyle(window, style | ES_PASSWORD);
    }
    return 0;
  }
  case EM_GETPASSWORDCHAR:
    // The style decides, not the stored character: a box created with ES_PASSWORD answers '*'
    // before one is set, and 0 once masking is off.
    return (GetWindowStyle(window) & ES_PASSWORD) ? editDataOf(window).passwordChar : 0;
  case EM_SETREADONLY: {
    const DWORD style = GetWindowStyle(window);
    SetWindowStyle(window, wParam ? style | ES_READONLY : style & ~ES_READONLY);
    return 1;
  }
  case EM_GETMODIFY:
    return editDataOf(window).modified ? 1 : 0;
  case EM_SETMODIFY:
    editDataOf(window).modified = wParam != 0;
    return 0;
  case WM_LBUTTONDBLCLK:
    // A double click selects the whole text rather than a word.
    setSelection(window, 0, -1);
    return 0;
  case WM_SETFOCUS:
    NotifyParent(window, EN_SETFOCUS);
    return 0;
  case WM_KILLFOCUS:
    NotifyParent(window, EN_KILLFOCUS);
    return 0;
  case WM_GETDLGCODE:
    // DLGC_HASSETSEL tells a dialog that the text can be selected when Tab arrives. Only a
    // multi-line box that also wants Enter claims all keys; elsewhere Enter stays with the
    // dialog's default button.
    return DLGC_HASSETSEL | ((GetWindowStyle(window) & (ES_MULTILINE | ES_WANTRETURN)) ==
                                     (ES_MULTILINE | ES_WANTRETURN)
                                 ? DLGC_WANTALLKEYS
                                 : 0);
  default:
    return DefWindowProc(window, message, wParam, lParam);
  }
}

} // namespace host::ui
