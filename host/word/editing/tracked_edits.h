// Insertion and deletion in the main story as the editing verbs do them: while the document
// tracks revisions, new text is recorded as an insertion, and deleted text stays in the story
// marked as a deletion (text the same tracking inserted is simply removed, as in Word).
#pragma once

#include "host/word/editing/editing_session.h"
#include "host/word/model/document.h"

namespace host::word {

// Records `inserted` (text just put into the main story) as a tracked insertion when the
// document tracks revisions; joins an insertion by the same author that ends where it starts.
void recordInsertion(Document &document, const EditingSession &session, TextRange inserted);

// Inserts plain text; returns the range it now occupies.
TextRange insertTracked(Document &document, const EditingSession &session, Position position,
                        std::u16string_view text,
                        const std::optional<CharFormat> &format = std::nullopt);

// Deletes `range`, or marks it deleted while revisions are tracked. Returns the range that
// was removed (collapsed at its start afterwards) or marked (still in the story).
TextRange deleteTracked(Document &document, const EditingSession &session, TextRange range);

} // namespace host::word
