/*
 * Gives the automation objects one route to a document's window selection, and turns that
 * selection into targets for font and border changes. Everything starts at windowSelection, which
 * asks the open document each time, so no selection is cached. The font target repeats that lookup
 * on every use, while the border target is bound to the picture or table found when it is made.
 * Callers with a main story range use selectRange, which leaves the comments pane first.
 */
#include "host/word/automation/selection_state.h"

#include "host/word/automation/word_object.h"
#include "host/word/editing/go_to.h"

#include <algorithm>

namespace host::word::automation {

host::word::Selection &windowSelection(const DocumentRef &document) {
  return document.open().selection();
}

TextRange selectionRange(const DocumentRef &document) { return windowSelection(document).range(); }

void selectRange(const DocumentRef &document, TextRange range) {
  host::word::Selection &selection = windowSelection(document);
  // The range is meant for the main story. With the pane still open, select() would apply its
  // positions to the comments story.
  if (selection.inCommentsPane()) {
    setCommentsPane(document, false);
  }
  selection.select(range);
}

void setCommentsPane(const DocumentRef &document, bool open) {
  OpenDocument &window = document.open();
  // The selection switches stories only when its state differs from the one asked for, so repeated
  // calls do not open or close the pane twice. The view setting is written either way.
  if (open && !window.selection().inCommentsPane()) {
    window.selection().openCommentsPane();
  } else if (!open && window.selection().inCommentsPane()) {
    window.selection().closeCommentsPane();
  }
  window.window.view.splitSpecial = open ? wdPaneComments : wdPaneNone;
}

std::optional<TextRange> editGotoFromSelection(const DocumentRef &document,
                                               std::u16string_view target) {
  return editGotoTarget(document.model(), selectionRange(document), target);
}

FontTarget selectionFontTarget(const DocumentRef &document) {
  FontTarget target;
  target.formats = [document] {
    host::word::Selection &selection = windowSelection(document);
    // An insertion point covers no characters, so the pending format is returned as a list of one.
    if (selection.isCollapsed()) {
      return std::vector<CharFormat>{selection.insertionFormat()};
    }
    return rangeFontTarget(document, selection.story(), selection.range()).formats();
  };
  target.apply = [document](const CharFormatChange &change) {
    // The change is const, so a copy takes the language that the engine has recorded for the font
    // name. That language replaces one given in the same change; a font without an entry leaves it
    // alone.
    CharFormatChange withLanguage = change;
    if (change.fontName) {
      const auto &languages = document.engine->fontLanguages;
      if (auto found = languages.find(*change.fontName); found != languages.end()) {
        withLanguage.languageId = found->second;
      }
    }
    windowSelection(document).applyCharFormat(withLanguage);
  };
  return target;
}

BordersTarget selectionBorders(const DocumentRef &document) {
  ModelDocument &model = document.model();
  // The first picture of the selection: a selected linked picture starts at its field's begin.
  const TextRange selected = selectionRange(document);
  // The end is widened to cover at least one position: an insertion point at 40 searches 40 to 41
  // and finds a picture starting there. Pictures are tried before tables, so a picture inside a
  // cell gives its own borders and not the table's.
  if (const ModelPicture *picture =
          model.firstPictureIn({selected.start, std::max(selected.end, selected.start + 1)})) {
    return pictureBorders(document, picture->id);
  }
  if (host::word::Table *table = windowSelection(document).table()) {
    return tableBorders(document, table->id);
  }
  fail(kCommandFailed, u"The selection holds no picture or table whose borders could be set.");
}

} // namespace host::word::automation
