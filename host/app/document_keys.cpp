#include "host/app/document_keys.h"

#include "host/app/desktop_clipboard.h"
#include "host/word/editing/clipboard.h"

#include <algorithm>
#include <utility>

namespace host::app {

namespace {

constexpr int kCharacter = 1;
constexpr int kWord = 2;
constexpr int kParagraph = 4;
constexpr int kLine = 5;

} // namespace

void typeShownText(host::word::Selection &selection, std::u16string_view text) {
  const host::word::Position from = selection.start();
  selection.typeText(text);
  const host::word::TextRange typed{from, selection.start()};
  auto &document = selection.document();
  if (typed.end > typed.start && document.charFormatAt(typed.start, selection.story()).hidden) {
    host::word::CharFormatChange shown;
    shown.hidden = false;
    document.setCharFormat(typed, shown, selection.story());
  }
}

void pressDocumentKey(host::word::Selection &selection, const std::string &key, bool extend) {
  if (key == "ArrowLeft")
    selection.moveLeft(kCharacter, 1, extend);
  else if (key == "ArrowRight")
    selection.moveRight(kCharacter, 1, extend);
  else if (key == "ArrowUp")
    selection.moveUp(kLine, 1, extend);
  else if (key == "ArrowDown")
    selection.moveDown(kLine, 1, extend);
  else if (key == "Home")
    selection.homeKey(kLine, extend);
  else if (key == "End")
    selection.endKey(kLine, extend);
  else if (key == "Backspace")
    selection.typeBackspace();
  else if (key == "Delete")
    selection.deleteUnits(kCharacter, 1);
  else if (key == "Enter")
    typeShownText(selection, u"\r");
  else if (key == "select-all")
    selection.wholeStory();
  else if ((key == "copy" || key == "cut") && !selection.isCollapsed()) {
    host::word::copySelection(selection);
    if (key == "cut")
      selection.deleteUnits(kCharacter, 1);
  } else if (key == "paste" && selection.session().clipboard)
    host::word::pasteAtSelection(selection);
}

void selectAround(host::word::Selection &selection, host::word::Position at, bool paragraph) {
  selection.setRange(at, at);
  (void)selection.expand(paragraph ? kParagraph : kWord);
}

PersonEdit::PersonEdit(host::word::automation::OpenDocument &document, std::u16string name,
                       bool joins)
    : document_(document) {
  document_.history.begin(document_.model(), document_.selection().range(), std::move(name), joins);
}

PersonEdit::~PersonEdit() {
  document_.history.end(document_.model(), document_.selection().range());
}

void typeInDocument(host::word::automation::OpenDocument &document, std::u16string_view text) {
  const bool paragraph = text.find(u'\r') != std::u16string_view::npos;
  PersonEdit edit(document, u"Typing", !paragraph);
  typeShownText(document.selection(), text);
}

namespace {

// The name Undo gives a key's edit, and whether a run of such keys is one step; none for keys
// that edit nothing.
// Pasting is one step, whether the studio's own copy or the desktop's text is pasted.
constexpr std::u16string_view kPasteStep = u"Paste";

struct KeyEdit {
  std::string_view key;
  std::u16string_view name;
  bool joins;
};
constexpr KeyEdit kKeyEdits[] = {
    {"Backspace", u"Delete", true}, {"Delete", u"Delete", true},  {"Enter", u"Typing", false},
    {"cut", u"Cut", false},         {"paste", kPasteStep, false},
};

void walkHistory(host::word::automation::OpenDocument &document, bool back) {
  host::word::Document &model = document.model();
  const auto shown = back ? document.history.undo(model) : document.history.redo(model);
  if (!shown)
    return;
  const host::word::Position last = model.length();
  document.selection().setRange(std::min(shown->start, last), std::min(shown->end, last));
}

} // namespace

void pressKeyInDocument(host::word::automation::OpenDocument &document, const std::string &key,
                        bool extend) {
  if (key == "undo" || key == "redo") {
    walkHistory(document, key == "undo");
    return;
  }
  for (const KeyEdit &edit : kKeyEdits)
    if (edit.key == key) {
      PersonEdit step(document, std::u16string(edit.name), edit.joins);
      pressDocumentKey(document.selection(), key, extend);
      return;
    }
  pressDocumentKey(document.selection(), key, extend);
}

void pasteDesktopTextInDocument(host::word::automation::OpenDocument &document,
                                std::string_view text) {
  PersonEdit step(document, std::u16string(kPasteStep), false);
  pasteDesktopText(document.selection(), text);
}

} // namespace host::app
