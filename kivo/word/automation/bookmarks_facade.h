// Automation operations on bookmarks and hyperlinks of the active document.
#pragma once

#include "kivo/foundation/kivo_string.h"

// An existing bookmark of the name stays where it is.
void addBookmark(const KivoString &name);
void deleteAllBookmarks();
// A bookmark over the range of the active document, which follows the text as it is edited.
void addBookmarkOver(const KivoString &name, long start, long end);
[[nodiscard]] bool bookmarkExists(const KivoString &name);
// False when the active document has no such bookmark.
bool bookmarkBounds(const KivoString &name, long &start, long &end);
// An empty screen tip is left out, as Word's own default.
void addHyperlink(const KivoString &subAddress, const KivoString &address,
                  const KivoString &screenTip = KivoString());
