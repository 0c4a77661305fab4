#include "host/app/document_keys.h"

#include "host/word/editing/clipboard.h"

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

} // namespace host::app
