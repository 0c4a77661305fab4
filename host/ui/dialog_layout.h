// Dialog layouts from the resource library: the "[dialog ID]" sections, whose lines give the
// caption, styles, size and controls (resource_format.md describes them with the other sections).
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
