// Selection: the active window's selection with Word's editing rules.
#include "host/word/automation/objects.h"
#include "host/word/automation/word_object.h"

namespace host::word::automation {

ComPtr<Selection> makeSelection(DocumentRef document) {
  document.open();
  fail(E_NOTIMPL, u"The Selection object is not available yet.");
}

} // namespace host::word::automation
