// The folder and file pickers of the options dialogs. Each takes the caller's text as the
// starting value and leaves the choice in it, or the empty text when nothing was chosen.
#pragma once

#include "host/win32/win_types.h"
#include "kivo/foundation/kivo_string.h"

void browseForFolder(KivoString &folder, host::win32::HWND owner, bool includeFiles);
// The filter is in pairs of description and pattern, separated and ended by "|" ("...||").
void browseForFile(KivoString &file, const KivoString &filter, host::win32::HWND owner);
