// Thin services over the platform shared by several layers: the platform version test, opening
// a file with its associated program, the nested wait cursor, the window-update lock and the
// file and folder tests.
#pragma once

#include "host/win32/win_types.h"
#include "kivo/foundation/kivo_string.h"

// True also when the version cannot be read.
[[nodiscard]] bool isWindowsNT();
[[nodiscard]] bool isWindows9x();
// Opens the file or folder with its default program; true when the shell accepted it.
bool shellOpen(const KivoString &path);

// The hourglass from the first begin until the matching end; `all` ends every open begin.
void beginWaitCursor();
void endWaitCursor(bool all);

// Stops the drawing of the window (one window at a time in the whole system).
void lockWindowUpdate(host::win32::HWND window);
void unlockWindowUpdate();

[[nodiscard]] bool isFile(const KivoString &path);
[[nodiscard]] bool isDirectory(const KivoString &path);
