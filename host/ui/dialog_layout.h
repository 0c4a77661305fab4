// Dialog layouts from the resource library. Each dialog is a section "[dialog ID]" of kivo.rsc
// whose lines are tab-separated fields:
//   caption<TAB>text                      the window text (escapes \n, \t, \\)
//   style<TAB>STYLES                      the dialog's styles
//   size<TAB>WIDTH<TAB>HEIGHT             in pixels; the dialog opens centred on the screen
//   control<TAB>ID<TAB>CLASS<TAB>STYLES<TAB>X<TAB>Y<TAB>WIDTH<TAB>HEIGHT[<TAB>TEXT]
// STYLES are names (WS_TABSTOP, BS_AUTOCHECKBOX, WS_EX_CLIENTEDGE, ...) or numbers joined by
// '|'; a name after '~' takes a style away. Controls are WS_CHILD | WS_VISIBLE unless they say
// ~WS_VISIBLE. ID is 0 to 65535, or -1 for controls nobody addresses. Geometry is in pixels at
// 7 pixels per character and 16 per row of text.
#pragma once

#include "host/ui/window_messages.h"
#include "host/win32/resource_library.h"

#include <optional>
#include <string>
#include <vector>

namespace host::ui {

struct ControlLayout {
  int id = 0;
  std::string className;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect;
  std::string text;
};

struct DialogLayout {
  std::string caption;
  DWORD style = 0;
  DWORD exStyle = 0;
  int width = 0;
  int height = 0;
  std::vector<ControlLayout> controls;
};

// Reads the lines of a dialog section; on a fault returns nothing and sets `error` to
// "line N: what is wrong".
[[nodiscard]] std::optional<DialogLayout>
parseDialogLayout(const std::vector<host::win32::ResourceLine> &lines, std::string &error);

// The layout of dialog `id` in the module (a resource library); nothing when the module has
// none, with `error` saying so, or saying what is wrong with it.
[[nodiscard]] std::optional<DialogLayout> loadDialogLayout(host::win32::HINSTANCE module, UINT id,
                                                           std::string &error);

} // namespace host::ui
