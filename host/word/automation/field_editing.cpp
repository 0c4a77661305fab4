#include "host/word/automation/field_editing.h"

#include "host/word/automation/word_object.h"

namespace host::word::automation {

ModelField &addNewField(const DocumentRef &document, TextRange, int,
                        const std::optional<std::u16string> &, bool) {
  document.open();
  fail(E_NOTIMPL, u"Adding fields is not available yet.");
}

bool updateOneField(const DocumentRef &document, const ModelField &) {
  document.open();
  return false;
}

void updateFieldsOf(const DocumentRef &document, TextRange) { document.open(); }

} // namespace host::word::automation
