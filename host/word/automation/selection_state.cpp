#include "host/word/automation/selection_state.h"

namespace host::word::automation {

TextRange selectionRange(const DocumentRef &document) {
  OpenDocument &open = document.open();
  return open.model().trackedRange(open.selection);
}

void selectRange(const DocumentRef &document, TextRange range) {
  OpenDocument &open = document.open();
  open.model().setTrackedRange(open.selection, range);
}

void setCommentsPane(const DocumentRef &document, bool open) {
  document.open().window.view.splitSpecial = open ? wdPaneComments : wdPaneNone;
}

std::optional<TextRange> editGotoTarget(const DocumentRef &document, std::u16string_view target) {
  ModelDocument &model = document.model();
  if (target == u"\\StartOfDoc") {
    return TextRange{0, 0};
  }
  if (target == u"\\EndOfDoc") {
    return TextRange{model.length() - 1, model.length() - 1};
  }
  if (const ModelBookmark *bookmark = model.bookmark(target)) {
    return model.bookmarkRange(*bookmark);
  }
  return std::nullopt;
}

} // namespace host::word::automation
