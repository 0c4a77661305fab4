// The ways to reach documents and elements without holding a document first: the active
// document, a document by id or file name, the element at Word's selection and the placement
// check of the command editors.
#pragma once

#include "kivo/foundation/class_id.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

class KivoElement;
class KivoGenDoc;

// The handle of the active Word document as the document map registered it; empty when it is
// not registered.
[[nodiscard]] KivoGenDoc currentGenDoc(KivoStatus &status);
// The handle of the registered document with that id; empty when there is none.
[[nodiscard]] KivoGenDoc genDocFromId(KivoStatus &status, int documentId);
// Makes the handle's document the active one.
void registerGenDoc(KivoStatus &status, const KivoGenDoc &document);
// True when a document of that file name is registered.
[[nodiscard]] bool isDocumentOpen(const KivoString &fileName);

// The element the selection designates. report becomes 1 when the lookup started from an
// insertion point, 0 from a selection, and 2 when no element is returned.
[[nodiscard]] KivoElement elementAtSelection(KivoStatus &status, int allowInsertionPoint,
                                             int allowRange, int *report);
// 0 when a REPEAT or LIMIT (a region handle, by its class id) would be placed on a DISPLAY
// field, else 1.
[[nodiscard]] int checkElementPlacement(const KivoElement &element, KivoClassId handleClassId);

// True when the active document holds a LINK marker.
[[nodiscard]] bool documentHasLinkMarkers();
[[nodiscard]] KivoString getWordApplicationName();
[[nodiscard]] KivoString getWordApplicationVersion();
