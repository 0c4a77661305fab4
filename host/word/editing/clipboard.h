// Copy and Paste through the session's in-process clipboard: rich fragments (formatting,
// comments with their initials and text, whole fields, pictures, bookmarks, whole table rows)
// within and across documents, and PasteSpecial of a picture.
#pragma once

#include "host/word/editing/selection.h"

namespace host::word {

// PasteSpecial data types that paste a picture (metafile, bitmap, device-independent bitmap,
// enhanced metafile).
namespace paste_data {
inline constexpr int MetafilePicture = 3;
inline constexpr int Bitmap = 4;
inline constexpr int DeviceIndependentBitmap = 5;
inline constexpr int EnhancedMetafile = 9;
} // namespace paste_data

// Copies the selection of the main story; an insertion point has nothing to copy.
void copySelection(Selection &selection);
// Replaces the selection with the clipboard's fragment (new comments, fields and bookmarks in
// the target document); the insertion point follows what was pasted.
void pasteAtSelection(Selection &selection);
// Replaces the selection with the clipboard's picture as an embedded inline picture. The
// clipboard must hold a picture: there is no rendering of text into pictures.
void pasteSpecialAtSelection(Selection &selection, int dataType);

} // namespace host::word
