// Adding and updating fields as the object model's Fields.Add and Field.Update do.
//
// Update knows: COMMENTS (with an argument it sets the built-in property "Comments" and shows
// it; without, it shows the property), the date fields CREATEDATE, SAVEDATE, PRINTDATE, DATE
// and TIME (the formatted date, "\@" picture or Word's default), SEQ (the running number of its
// sequence, with "\r n", "\c" and "\h") and INCLUDEPICTURE (reloads the linked file into its
// picture). Other fields keep their result.
#pragma once

#include "host/word/editing/selection.h"

#include <optional>
#include <string_view>

namespace host::word {

// Replaces `range` of the main story with a new field and updates it. The code is Text when
// `type` is -1, else the type's keyword followed by Text; PreserveFormatting appends
// " \* MERGEFORMAT". Afterwards the selection is collapsed just after the field's end.
Field &addField(Selection &selection, TextRange range, int type,
                std::optional<std::u16string_view> text, bool preserveFormatting);

// Returns false for a field whose type has nothing to update.
bool updateField(Document &document, const EditingSession &session, const Field &field);
// Updates the fields that overlap `range`, in order; returns how many were updated.
int updateFieldsIn(Document &document, const EditingSession &session, TextRange range);

} // namespace host::word
