/*
 * Holds one element of a Word document as a value: its kind, label, start and end positions,
 * command text and picture data. Copying, assigning, comparing and resetting work on these stored
 * fields, while selecting and reading the text pass the stored positions to Word. The positions
 * are plain numbers that nothing here updates, so an edit in front of the element makes them
 * stale.
 */
#include "kivo/word/elements/word_element_body.h"

#include "kivo/foundation/text_numbers.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_application_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

#include <iostream>

KivWordGenericKivoElement::KivWordGenericKivoElement() = default;

KivWordGenericKivoElement::KivWordGenericKivoElement(const KivWordGenericKivoElement &other)
    : KivoWordObject(other), kind_(other.kind_), label_(other.label_),
      startPosition_(other.startPosition_), endPosition_(other.endPosition_),
      commandText_(other.commandText_), graphicState_(other.graphicState_),
      valueText_(other.valueText_), graphicObject_(other.graphicObject_) {}

KivWordGenericKivoElement::~KivWordGenericKivoElement() { reset(); }

KivWordGenericKivoElement &
KivWordGenericKivoElement::operator=(const KivWordGenericKivoElement &other) {
  assign(&other);
  return *this;
}

void KivWordGenericKivoElement::assign(const KivWordGenericKivoElement *other) {
  // Assigning nothing leaves the body as it was; it does not empty it. takeOver therefore handles
  // null itself.
  if (other == nullptr || other == this) {
    return;
  }
  KivoWordObject::assign(other);
  kind_ = other->kind_;
  label_ = other->label_;
  startPosition_ = other->startPosition_;
  endPosition_ = other->endPosition_;
  commandText_ = other->commandText_;
  graphicState_ = other->graphicState_;
  valueText_ = other->valueText_;
  graphicObject_ = other->graphicObject_;
}

// The document id, graphic state, value text and graphic object are not compared, so the result is
// meaningful only for two elements of the same document.
bool KivWordGenericKivoElement::operator==(const KivWordGenericKivoElement &other) const {
  return kind_ == other.kind_ && label_ == other.label_ && startPosition_ == other.startPosition_ &&
         commandText_ == other.commandText_ && endPosition_ == other.endPosition_;
}

KivoClassId KivWordGenericKivoElement::elementClassId() {
  static const KivoClassId id;
  return id;
}

KivoClassId KivWordGenericKivoElement::classId() const { return elementClassId(); }

// The image is the document name and the start position: an element at 120 in report.doc gives
// "report.doc@120". It is empty when the document has no registered name or the lookup fails.
KivoString KivWordGenericKivoElement::doWriteImage(KivoStatus &status) {
  KivoString name = documentNameForId(status, getDocumentId());
  if (!status.isOk() || name.isEmpty()) {
    return KivoString();
  }
  name += '@';
  name += intToString(startPosition_);
  return name;
}

KivoString KivWordGenericKivoElement::doImage(KivoStatus &) {
  return wordGetRangeText(startPosition_, endPosition_);
}

KivoString KivWordGenericKivoElement::doParaNumber(KivoStatus &) { return KivoString(); }

KivoString KivWordGenericKivoElement::doHeading(KivoStatus &) {
  // Only the first equals sign separates: "LIMIT=a=b" gives "a=b", and a command without one is
  // returned whole.
  const int equals = commandText_.find('=', 0);
  if (equals < 0) {
    return commandText_;
  }
  KivoString heading = commandText_;
  heading.deleteCount(0, equals + 1);
  return heading;
}

void KivWordGenericKivoElement::select(KivoStatus &status, int flag) {
  KivoWordEdit edit(0, 0);
  if (flag != 0) {
    setCursor(status, startPosition_);
    moveRightChars(1, 0);
    moveLeftChars(1, 0);
  }
  // A plain range's end is already exclusive; a command region ends after its END mark.
  const int end = isSelection() ? endPosition_ : endPosition_ + 1;
  // A command from 10 to 20 is selected as 10 to 21 so that its END mark is included; a plain
  // range from 10 to 20 stays 10 to 20.
  selectRange(status, startPosition_, end);
  if (flag != 0) {
    refreshScreen();
  }
  edit.close();
}

// The empty state is not all zeros: the kind becomes 7 and the graphic state 3.
void KivWordGenericKivoElement::reset() {
  setDocumentId(0);
  kind_ = 7;
  startPosition_ = 0;
  endPosition_ = 0;
  graphicState_ = 3;
  label_ = KivoString();
  commandText_ = KivoString();
  valueText_ = KivoString();
  graphicObject_.reset();
}

void KivWordGenericKivoElement::dumpImage() {
  std::cerr << "KivWordGenericKivoElement::dumpImage() called, but not defined" << std::endl;
}

bool KivWordGenericKivoElement::liesAfterStart(int position) const {
  // The whole-document element has no START mark of its own, so a marker at its first
  // position already lies inside it.
  return isSelection() ? position >= startPosition_ : position > startPosition_;
}

// Takes ownership of the found body: its fields are copied and the object is deleted, so the
// caller must not use the pointer again. It must come from new and must not be this body, which
// the delete would destroy. Null empties this body, which is how a search without a result ends up
// as a null element.
void KivWordGenericKivoElement::takeOver(KivWordGenericKivoElement *found) {
  if (found == nullptr) {
    reset();
    return;
  }
  assign(found);
  delete found;
}
