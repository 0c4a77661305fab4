// The keys and typing of a person in a document (the studio's page, a terminal's `type`): Word's
// moves of the insertion point, its deletions, the clipboard and Select All. What a person types
// is shown: text typed after hidden characters (a DISPLAY's END marker, an OPEN's paragraph)
// does not take their hiding, which would keep it from the page and from every report. The moves
// never leave the insertion point inside a label of Show Commands (see command_labels.h). Each
// edit a person makes is a step of the document's history, which Undo and Redo walk.
#pragma once

#include "host/word/automation/word_engine.h"
#include "host/word/editing/selection.h"

#include <string>
#include <string_view>

namespace host::app {

void typeShownText(host::word::Selection &selection, std::u16string_view text);

// The page's key names: "ArrowLeft" ... "End" (with `extend`, Shift held), "Backspace",
// "Delete", "Enter", and "copy", "cut", "paste", "select-all" for Ctrl+C, X, V and A. Copy and
// Cut of an insertion point, and Paste of an empty clipboard, do nothing, as in Word.
void pressDocumentKey(host::word::Selection &selection, const std::string &key, bool extend);

// A double-click's word (with the blanks after it) or a triple-click's paragraph (with its
// mark) around the place clicked, as Word selects them.
void selectAround(host::word::Selection &selection, host::word::Position at, bool paragraph);
// A click's insertion point, or a drag's selection, kept out of the labels of Show Commands.
void placeCaret(host::word::Selection &selection, host::word::Position start,
                host::word::Position end);

// One edit of a person in a document, from construction to destruction: a step of its history
// when the content changed. An edit that `joins` (typing, deleting) continues the step before of
// the same name while the insertion point stays where that one left it.
class PersonEdit {
public:
  PersonEdit(host::word::automation::OpenDocument &document, std::u16string name, bool joins);
  ~PersonEdit();
  PersonEdit(const PersonEdit &) = delete;
  PersonEdit &operator=(const PersonEdit &) = delete;

private:
  host::word::automation::OpenDocument &document_;
};

// Typing and the keys as above, each edit a step; a paragraph mark typed is a step of its own,
// so the typing after it is another. The keys "undo" and "redo" (Ctrl+Z, Ctrl+Y) take the last
// step back and bring it again, selecting where it was.
// An edit or copy of a selection that holds labels of Show Commands acts as with the labels
// hidden: on the person's text alone, the labels shown again after it.
void typeInDocument(host::word::automation::WordEngine &engine,
                    host::word::automation::OpenDocument &document, std::u16string_view text);
void pressKeyInDocument(host::word::automation::WordEngine &engine,
                        host::word::automation::OpenDocument &document, const std::string &key,
                        bool extend);
// The desktop's text pasted at the insertion point (see pasteDesktopText), one step as the
// studio's own Paste is.
void pasteDesktopTextInDocument(host::word::automation::WordEngine &engine,
                                host::word::automation::OpenDocument &document,
                                std::string_view text);

} // namespace host::app
