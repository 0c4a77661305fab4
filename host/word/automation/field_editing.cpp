/*
 * Passes field additions to the editing code through the document's window selection, and field
 * updates through its model and the engine's session, keeping a text that was not given distinct
 * from one given as empty.
 */
#include "host/word/automation/field_editing.h"

#include "host/word/automation/selection_state.h"
#include "host/word/editing/field_edits.h"

namespace host::word::automation {

ModelField &addNewField(const DocumentRef &document, TextRange range, int type,
                        const std::optional<std::u16string> &text, bool preserveFormatting) {
  std::optional<std::u16string_view> code;
  if (text) {
    code = *text;
  }
  return addField(windowSelection(document), range, type, code, preserveFormatting);
}

bool updateOneField(const DocumentRef &document, const ModelField &field) {
  return updateField(document.model(), document.engine->session, field);
}

void updateFieldsOf(const DocumentRef &document, TextRange range) {
  updateFieldsIn(document.model(), document.engine->session, range);
}

} // namespace host::word::automation
