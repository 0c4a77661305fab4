// Automation operations on Word itself: the status bar, the default save format, visibility,
// windows by caption, the document map, and Word's add-ins list.
#pragma once

#include "host/com/variant.h"
#include "kivo/foundation/kivo_string.h"

void setStatusBarText(const KivoString &text);
[[nodiscard]] KivoString getDefaultSaveFormat();
void setDefaultSaveFormat(const KivoString &format);
[[nodiscard]] int isWordVisible();
[[nodiscard]] KivoString getActiveWindowCaption();
// 1 when a window has the caption (it is then active); 0.
int activateWindowByCaption(const KivoString &caption);
void setDocumentMap(short flag);
[[nodiscard]] int getDocumentMap();

[[nodiscard]] int hasWordAddIn(const KivoString &name);
// Takes the add-in out of Word's list; answers its full file name and its Installed state, or
// empty text (the state untouched) when no add-in has the name.
KivoString unloadWordAddIn(const KivoString &name, host::com::Variant &installed);
void reloadWordAddIn(const KivoString &fullName, const host::com::Variant &installed);
