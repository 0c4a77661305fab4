/*
 * Finds top-level windows by title, by enumeration for a prefix and by direct lookup for a full
 * title, and destroys the matches.
 */
#include "kivo/foundation/window_helpers.h"

#include "host/ui/top_level_windows.h"
#include "host/win32/text_case.h"

using namespace host::ui;

void closeWindowsByTitlePrefix(const KivoString &prefix) {
  EnumWindows([&](HWND window) {
    char title[256];
    int length = GetWindowText(window, title, sizeof title);
    if (host::win32::startsWithIgnoringCase(std::string_view(title, length), prefix.str()))
      DestroyWindow(window);
    // Returning true keeps the enumeration going, so further matches are reached.
    return true;
  });
}

void closeWindowByTitle(const KivoString &title) {
  if (HWND window = FindWindow(nullptr, title.c_str()))
    DestroyWindow(window);
}
