/*
 * Answers questions about the element at Word's selection by letting the lookup move that
 * selection and then putting the user's range back. Each check opens an edit bracket, records the
 * user's range, looks up one or two elements, closes the bracket and applies the range. The range
 * must be recorded before the first lookup, since the lookup itself selects what it finds.
 */
#include "kivo/word/elements/selection_command_checks.h"

#include "kivo/word/elements/element_lookup.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/kivo_word_range.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

#include <memory>

namespace {

using Element = std::unique_ptr<KivWordGenericKivoElement>;

Element elementAtSelection(KivoStatus &status, int allowInsertionPoint, int allowSelection) {
  int kind = 2;
  return Element(getElementAtSelection(status, allowInsertionPoint, allowSelection, kind));
}

// The element around the insertion point, OPEN elements stepped over: they enclose nothing.
Element enclosingElementAt(KivoStatus &status, int position) {
  // Each pass puts the cursor at the start of the OPEN element just found and looks again, until
  // another kind of element, none or an error turns up.
  setCursor(status, position);
  Element element = elementAtSelection(status, 1, 0);
  while (status.isOk() && element != nullptr && element->isConnector()) {
    setCursor(status, element->getStartPosition());
    element = elementAtSelection(status, 1, 0);
  }
  return element;
}

// Looks up the element at the selection and answers the test on it; false when none is found.
// The user's selection comes back.
template <class Test> bool testElementAtSelection(int allowSelection, Test test) {
  KivoWordEdit edit(1, 0);
  KivoStatus status;
  const KivoWordRange user(status);
  const Element element = elementAtSelection(status, 1, allowSelection);
  // The test runs before the range is restored, because it may compare the element's selection
  // with the user's.
  const bool result = status.isOk() && element != nullptr && test(*element, user);
  edit.close();
  user.apply(status);
  return result;
}

} // namespace

void makeRoomAtCommand() {
  KivoWordEdit edit(1, 0);
  KivoStatus status;
  const KivoWordRange user(status);
  const Element element = elementAtSelection(status, 1, 1);
  if (status.isOk() && element != nullptr && !element->isSelection()) {
    const KivoWordRange now(status);
    // The lookup has selected the element, so equal starts mean that the user's selection begins
    // where the command does.
    if (now.getStart() == user.getStart()) {
      setCursor(status, user.getStart());
      insertText(" ");
      // The selection grows to take in the blank: 10 to 15 becomes 10 to 16, and an insertion
      // point at 10 becomes 10 to 11. The early return keeps this range instead of applying the
      // old one.
      selectRange(status, user.getStart(), user.getEnd() + 1);
      edit.setClosingFlags(0, 0);
      edit.close();
      return;
    }
  }
  edit.close();
  user.apply(status);
}

bool isSelectionOnCommand() {
  return testElementAtSelection(
      1, [](const KivWordGenericKivoElement &element, const KivoWordRange &user) {
        // The lookup selected the element: it is the user's selection exactly.
        KivoStatus status;
        return !element.isSelection() && KivoWordRange(status) == user;
      });
}

bool canWrapSelection() {
  KivoWordEdit edit(0, 0);
  KivoStatus status;
  const KivoWordRange user(status);
  const Element first = enclosingElementAt(status, user.getStart());
  // A failed lookup proves nothing about the selection: no wrapping then.
  bool result = false;
  if (status.isOk() && first != nullptr && !first->isField()) {
    const Element last = enclosingElementAt(status, user.getEnd());
    // The two lookups give separate objects, so the elements are compared by value, not by
    // pointer.
    result = status.isOk() && last != nullptr && *first == *last;
  }
  // In a MASTER section starting at 100, a selection starting at 101 is refused even when both its
  // ends lie in that section.
  if (first != nullptr && first->isMasterSection() &&
      (user.getStart() == first->getStartPosition() + 1 ||
       user.getEnd() == first->getEndPosition() + 1)) {
    result = false;
  }
  edit.close();
  user.apply(status);
  return result;
}

bool isCursorInField() {
  return testElementAtSelection(0, [](const KivWordGenericKivoElement &element,
                                      const KivoWordRange &) { return element.isField(); });
}
