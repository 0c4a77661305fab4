// Automation operations on bookmarks and hyperlinks of the active document.
#pragma once

#include "kivo/foundation/kivo_string.h"

// An existing bookmark of the name stays where it is.
void addBookmark(const KivoString &name);
void deleteAllBookmarks();
void addHyperlink(const KivoString &subAddress, const KivoString &address);
