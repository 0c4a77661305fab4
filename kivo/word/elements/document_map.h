// The document map: per process, one entry per registered Word document, keyed by its canonical
// full file name and holding a copy of its document body with the document's id. The macro
// entries, the generator and the wizard register the active document; document bodies bind,
// store back and close their entries; handles and the element lookup find bodies here.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/word/elements/word_document.h"

// Empties the map, then registers the active document alone under a new id.
void registerActiveDocument();
// Binds the canonical name to a body of the id; a name already bound keeps its entry.
void bindDocumentName(KivoStatus &status, const KivoString &name, int documentId);
// A copy of the body bound to the canonical name; an empty body when none is (no status).
[[nodiscard]] KivoWordDocument documentForName(KivoStatus &status, const KivoString &name);
// The body registered for the active Word document.
[[nodiscard]] KivoWordDocument findActiveGenDocument(KivoStatus &status);
// The name of the first entry, in bucket order, whose body has the id.
[[nodiscard]] KivoString documentNameForId(KivoStatus &status, int documentId);
[[nodiscard]] KivoWordDocument documentForId(KivoStatus &status, int documentId);
// Stores the body's state into the entry of its file name, else into the entry of its id.
void rebindDocument(KivoStatus &status, const KivoWordDocument &body);
// Removes the entry of the canonical name, or of the active document when the name is empty.
void closeRegisteredDocument(KivoStatus &status, const KivoString &name);
// Writes the entries to standard output.
void dumpDocumentMap();
