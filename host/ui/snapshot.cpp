#include "host/ui/snapshot.h"

#include "host/ui/control_classes.h"
#include "host/ui/window_system.h"

namespace host::ui {
namespace {

std::string quoted(const std::string &text) {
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
  return className.empty() ? "window" : "window " + quoted(className);
}

std::string textOf(HWND window, const std::string &className) {
  if (className == WC_EDIT && (GetWindowStyle(window) & ES_PASSWORD)) {
    auto mask = static_cast<char>(SendMessage(window, EM_GETPASSWORDCHAR));
    return " " + quoted(std::string(SplitCharacters(WindowTextOf(window)).size(), mask));
  }
  if (className == WC_LISTBOX)
    return "";
  return " " + quoted(GetWindowTextString(window));
}

std::string statesOf(HWND window, const std::string &kind) {
  const DWORD style = GetWindowStyle(window);
  std::string states;
  if (kind == "check") {
    static const char *const marks[] = {" [ ]", " [x]", " [-]"};
    states += marks[SendMessage(window, BM_GETCHECK) % 3];
  } else if (kind == "radio") {
    states += SendMessage(window, BM_GETCHECK) ? " (*)" : " ( )";
  } else if (kind == "button" && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
    states += " default";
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
  } else if (kind == "dialog" && (style & WS_SYSMENU)) {
    states += " close-box";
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
    out += indent + (i == current ? "> " : "  ") + quoted(text) + "\n";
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
  for (HWND child : GetChildren(window))
    snapshot(child, indent + "  ", out);
}

} // namespace

std::string Snapshot(HWND window) {
  if (!IsWindow(window))
    return "(no window)\n";
  std::string out;
  snapshot(window, "", out);
  return out;
}

} // namespace host::ui
