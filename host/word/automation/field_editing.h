// Adding and updating fields for the object model: the editing engine's rules, run against a
// document's window.
#pragma once

#include "host/word/automation/objects.h"

#include <optional>
#include <string>

namespace host::word::automation {

ModelField &addNewField(const DocumentRef &document, TextRange range, int type,
                        const std::optional<std::u16string> &text, bool preserveFormatting);
bool updateOneField(const DocumentRef &document, const ModelField &field);
void updateFieldsOf(const DocumentRef &document, TextRange range);

} // namespace host::word::automation
