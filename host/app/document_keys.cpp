/*
 * Turns typing, named keys, pointer selections and pastes into moves and edits of a document's
 * selection, keeping its ends out of command labels. The functions that take a Selection do the
 * work itself. Those that take the engine and an open document wrap that work twice: outermost the
 * engine's hook for selections holding labels, and inside it a PersonEdit that records one undo
 * step. Undo and redo pass through a hook of their own and record no step.
 */
#include "host/app/document_keys.h"

#include "host/app/command_labels.h"
#include "host/app/desktop_clipboard.h"
#include "host/word/editing/clipboard.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace host::app {

namespace {

// Units handed to the selection's moves, expansion and deletion; the numbers are those of Word's
// WdUnits.
constexpr int kCharacter = 1;
constexpr int kWord = 2;
constexpr int kParagraph = 4;
constexpr int kLine = 5;

} // namespace

void typeShownText(host::word::Selection &selection, std::u16string_view text) {
  // This may move the selection, so it has to come before `from` is read.
  keepOutOfLabels(selection, LabelEdge::End);
  const host::word::Position from = selection.start();
  auto &document = selection.document();
  // Read before typing, while `from` still borders the label; afterwards the new text stands
  // there. Labels are looked for in the main story only.
  const std::optional<host::word::CharFormatChange> besideLabel =
      selection.story() == host::word::StoryKind::Main ? formatAfterLabel(document, from)
                                                       : std::nullopt;
  selection.typeText(text);
  // The insertion point ends up after the new text: two characters typed at 10 leave it at 12, so
  // 10 to 12 is formatted. Empty text gives an empty range and no formatting.
  const host::word::TextRange typed{from, selection.start()};
  if (typed.end > typed.start && besideLabel) {
    // The format for text beside a label takes precedence; otherwise text that came out hidden is
    // made visible, with no other property set in the change.
    document.setCharFormat(typed, *besideLabel, selection.story());
  } else if (typed.end > typed.start &&
             document.charFormatAt(typed.start, selection.story()).hidden) {
    host::word::CharFormatChange shown;
    shown.hidden = false;
    document.setCharFormat(typed, shown, selection.story());
  }
}

namespace {

// The moves of the keys, with the edge of a label a move that ends inside one goes on to.
struct KeyMove {
  std::string_view key;
  int (host::word::Selection::*move)(int, int, bool);
  int unit;
  LabelEdge edge;
};
// Left goes on to a label's start and right to its end, so a step into a label leaves it on the
// far side. With the nearer edge the caret could be put back where it came from and never get
// past.
constexpr KeyMove kKeyMoves[] = {
    {"ArrowLeft", &host::word::Selection::moveLeft, kCharacter, LabelEdge::Start},
    {"ArrowRight", &host::word::Selection::moveRight, kCharacter, LabelEdge::End},
    {"ArrowUp", &host::word::Selection::moveUp, kLine, LabelEdge::Nearer},
    {"ArrowDown", &host::word::Selection::moveDown, kLine, LabelEdge::Nearer},
};

} // namespace

// Records no undo step itself; pressKeyInDocument adds that. `extend` matters only to the arrows,
// Home and End, and an unknown key does nothing.
void pressDocumentKey(host::word::Selection &selection, const std::string &key, bool extend) {
  for (const KeyMove &move : kKeyMoves)
    if (move.key == key) {
      (selection.*move.move)(move.unit, 1, extend);
      keepOutOfLabels(selection, move.edge);
      return;
    }
  if (key == "Home") {
    selection.homeKey(kLine, extend);
    keepOutOfLabels(selection, LabelEdge::Start);
  } else if (key == "End") {
    selection.endKey(kLine, extend);
    keepOutOfLabels(selection, LabelEdge::End);
  } else if (key == "Backspace")
    selection.typeBackspace();
  else if (key == "Delete")
    selection.deleteUnits(kCharacter, 1);
  else if (key == "Enter")
    typeShownText(selection, u"\r");
  else if (key == "select-all")
    selection.wholeStory();
  else if ((key == "copy" || key == "cut") && !selection.isCollapsed()) {
    // The copy has to precede the deletion. The collapsed test above matters for cut, because
    // deleteUnits at an insertion point would remove the next character, as Delete does.
    host::word::copySelection(selection);
    if (key == "cut")
      selection.deleteUnits(kCharacter, 1);
  } else if (key == "paste" && selection.session().clipboard) {
    keepOutOfLabels(selection, LabelEdge::End);
    pasteWithoutLabels(selection);
  }
}

void selectAround(host::word::Selection &selection, host::word::Position at, bool paragraph) {
  // Collapsing first makes the expansion depend on `at` alone, not on what was selected before.
  selection.setRange(at, at);
  (void)selection.expand(paragraph ? kParagraph : kWord);
  keepOutOfLabels(selection, LabelEdge::Nearer);
}

void placeCaret(host::word::Selection &selection, host::word::Position start,
                host::word::Position end) {
  selection.setRange(start, end);
  keepOutOfLabels(selection, LabelEdge::Nearer);
}

// The edit must happen while this object lives: the constructor hands the history the selection as
// it was before, the destructor the one after. Being tied to scope, the step is also closed on an
// early return or an exception.
PersonEdit::PersonEdit(host::word::automation::OpenDocument &document, std::u16string name,
                       bool joins)
    : document_(document) {
  document_.history.begin(document_.model(), document_.selection().range(), std::move(name), joins);
}

PersonEdit::~PersonEdit() {
  document_.history.end(document_.model(), document_.selection().range());
}

namespace {

// An edit or copy of a selection holding labels acts on the text alone, as with them hidden.
void editAsWithoutLabels(host::word::automation::WordEngine &engine,
                         host::word::automation::OpenDocument &document,
                         const std::function<void()> &edit) {
  // The edit is passed as a function because the hook has to act both before and after it. Without
  // a hook, or with no label in the selection, it runs directly.
  if (engine.aroundEditOfView && holdsLabel(document.selection()))
    engine.aroundEditOfView(document, edit);
  else
    edit();
}

} // namespace

void typeInDocument(host::word::automation::WordEngine &engine,
                    host::word::automation::OpenDocument &document, std::u16string_view text) {
  editAsWithoutLabels(engine, document, [&] {
    // Plain characters may join the typing step before them, while text holding a paragraph mark
    // gets a step of its own: "a" joins, "a\rb" does not.
    const bool paragraph = text.find(u'\r') != std::u16string_view::npos;
    PersonEdit edit(document, u"Typing", !paragraph);
    typeShownText(document.selection(), text);
  });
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
// Keys missing here, such as the arrows, select-all and copy, are carried out without an undo
// step.
constexpr KeyEdit kKeyEdits[] = {
    {"Backspace", u"Delete", true}, {"Delete", u"Delete", true},  {"Enter", u"Typing", false},
    {"cut", u"Cut", false},         {"paste", kPasteStep, false},
};

void walkHistory(host::word::automation::OpenDocument &document, bool back) {
  host::word::Document &model = document.model();
  const auto shown = back ? document.history.undo(model) : document.history.redo(model);
  if (!shown)
    return;
  // The length is taken after the walk, since undoing can shorten the document: a recorded range
  // of 40 to 45 in a document now 42 long becomes 40 to 42.
  const host::word::Position last = model.length();
  document.selection().setRange(std::min(shown->start, last), std::min(shown->end, last));
}

void walkHistoryAsShown(host::word::automation::WordEngine &engine,
                        host::word::automation::OpenDocument &document, bool back) {
  const auto &around = engine.aroundHistoryWalk;
  if (around)
    around(document, [&] { walkHistory(document, back); });
  else
    walkHistory(document, back);
}

} // namespace

void pressKeyInDocument(host::word::automation::WordEngine &engine,
                        host::word::automation::OpenDocument &document, const std::string &key,
                        bool extend) {
  // Handled ahead of the table so that walking the history is not itself recorded as an edit.
  if (key == "undo" || key == "redo") {
    walkHistoryAsShown(engine, document, key == "undo");
    return;
  }
  for (const KeyEdit &edit : kKeyEdits)
    if (edit.key == key) {
      // Read before the hook runs, because the selection may be collapsed inside it. That tells a
      // selection of labels alone, where Backspace must not take a neighbouring character, from a
      // plain insertion point, where it should.
      const bool selected = !document.selection().isCollapsed();
      editAsWithoutLabels(engine, document, [&] {
        // A selection of labels alone is nothing to delete: without them it is empty.
        if (selected && document.selection().isCollapsed() &&
            (key == "Backspace" || key == "Delete"))
          return;
        PersonEdit step(document, std::u16string(edit.name), edit.joins);
        pressDocumentKey(document.selection(), key, extend);
      });
      return;
    }
  if (key == "copy")
    editAsWithoutLabels(engine, document,
                        [&] { pressDocumentKey(document.selection(), key, extend); });
  else
    pressDocumentKey(document.selection(), key, extend);
}

void pasteDesktopTextInDocument(host::word::automation::WordEngine &engine,
                                host::word::automation::OpenDocument &document,
                                std::string_view text) {
  editAsWithoutLabels(engine, document, [&] {
    // The step opens before pasteDesktopText chooses between the engine's own copy and the plain
    // text, so either is undone as one paste.
    PersonEdit step(document, std::u16string(kPasteStep), false);
    pasteDesktopText(document.selection(), text);
  });
}

} // namespace host::app
