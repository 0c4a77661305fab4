// The members of "StructuredElement": moves along the element tree, counts and texts, each read
// in the element's own document, which is active only for the read.
#include "kivo/domains/word/structured_element_object.h"

#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domains/word/active_document_keeper.h"
#include "kivo/word/services/selection_helpers.h"

#include <vector>

namespace {

constexpr int kNotElementAttributeCode = 37;
constexpr int kNotElementRelationshipCode = 40;

using Move = void (KivWordGenericKivoElement::*)(KivoStatus &);

// The structured element behind the object, with the status OK; null with the failure status
// when the object is of another class.
KivoStructuredElementObject *checkedElement(KivoStatus &status, KivoAbstractObject *object,
                                            bool relationship) {
  KivoStatus ignored;
  if (!object->getClass(ignored).isKindOf(KivoStructuredElementObject::structuredElementClass())) {
    status = relationship
                 ? KivoStatus(kNotElementRelationshipCode, kMsgNotStructuredElementRelationship)
                 : KivoStatus(kNotElementAttributeCode, kMsgNotStructuredElementAttribute);
    return nullptr;
  }
  status = okStatus();
  return dynamic_cast<KivoStructuredElementObject *>(object);
}

// Makes the element's document active for the keeper's scope; an element that stands for no
// element has no document and nothing to read.
bool enterDocument(KivoStatus &status, KivoActiveDocumentKeeper &keeper,
                   const KivWordGenericKivoElement &element) {
  if (element.isNull()) {
    return false;
  }
  keeper.activate(status, element.getDocumentId());
  return status.isOk();
}

// A move that finds no element there resets the element; running out of markers on the way
// is how it finds none, not a failure.
void step(KivoStatus &status, KivWordGenericKivoElement &element, Move move) {
  if (element.isNull()) {
    return;
  }
  (element.*move)(status);
  if (element.isNull()) {
    status = okStatus();
  }
}

// The walks only ever go forward through the document: markers that do not pair up (a
// document written by hand, or damaged) must not lead a walk round in a circle.
void firstChild(KivoStatus &status, KivWordGenericKivoElement &element) {
  const KivWordGenericKivoElement parent = element;
  step(status, element, &KivWordGenericKivoElement::moveToFirstChild);
  if (!element.isNull() &&
      (element.getStartPosition() < parent.getStartPosition() || element == parent)) {
    element.reset();
  }
}

void nextSibling(KivoStatus &status, KivWordGenericKivoElement &element) {
  const int start = element.getStartPosition();
  step(status, element, &KivWordGenericKivoElement::moveToNextSibling);
  if (!element.isNull() && element.getStartPosition() <= start) {
    element.reset();
  }
}

// An object for a moved copy: a failed move keeps its status in the caller's.
KivoObject objectFor(KivoStatus &status, const KivWordGenericKivoElement &element) {
  if (status.isOk()) {
    return makeObject(KivoStructuredElementObject(status, element));
  }
  KivoStatus own;
  return makeObject(KivoStructuredElementObject(own, element));
}

KivoObject movedObject(KivoStatus &status, KivoAbstractObject *object, Move move) {
  KivoStructuredElementObject *body = checkedElement(status, object, true);
  if (body == nullptr) {
    return KivoObject();
  }
  KivWordGenericKivoElement copy = body->getElement();
  {
    KivoActiveDocumentKeeper keeper;
    if (enterDocument(status, keeper, copy)) {
      step(status, copy, move);
    }
  }
  return objectFor(status, copy);
}

// The length of the sibling chain from the element on, the element counted.
int chainLength(KivoStatus &status, KivWordGenericKivoElement &element) {
  int count = 0;
  while (status.isOk() && !element.isNull()) {
    ++count;
    nextSibling(status, element);
  }
  return count;
}

KivoValue count(KivoStatus &status, KivoAbstractObject *object,
                int (*counter)(KivoStatus &, KivWordGenericKivoElement &)) {
  KivoStructuredElementObject *body = checkedElement(status, object, false);
  if (body == nullptr) {
    return KivoValue();
  }
  KivWordGenericKivoElement copy = body->getElement();
  KivoActiveDocumentKeeper keeper;
  if (!copy.isNull() && !enterDocument(status, keeper, copy)) {
    return KivoValue();
  }
  return KivoValue(static_cast<float>(counter(status, copy)));
}

KivoValue text(KivoStatus &status, KivoAbstractObject *object,
               KivoString (*read)(KivoStatus &, KivoStructuredElementObject &)) {
  KivoStructuredElementObject *body = checkedElement(status, object, false);
  return body == nullptr ? KivoValue() : KivoValue(read(status, *body), false);
}

// One element found below the start, children before grandchildren of each child; the text
// "*" or "" stands for any value.
bool matches(KivWordGenericKivoElement &element, const KivoString &name,
             const KivoString &paragraphNumber) {
  KivoStatus ignored;
  const bool anyNumber = paragraphNumber.isEmpty() || paragraphNumber == "*";
  const bool anyName = name.isEmpty() || name == "*";
  if (anyNumber) {
    return element.getElementLabel() == name;
  }
  if (anyName) {
    return element.doParaNumber(ignored) == paragraphNumber;
  }
  return element.getElementLabel() == name && element.doParaNumber(ignored) == paragraphNumber;
}

} // namespace

KivoObject elementParent(KivoStatus &status, KivoAbstractObject *object) {
  return movedObject(status, object, &KivWordGenericKivoElement::moveToParent);
}

KivoObject elementPreviousSibling(KivoStatus &status, KivoAbstractObject *object) {
  return movedObject(status, object, &KivWordGenericKivoElement::moveToPreviousSibling);
}

KivoObject elementNextSibling(KivoStatus &status, KivoAbstractObject *object) {
  return movedObject(status, object, &KivWordGenericKivoElement::moveToNextSibling);
}

KivoObject elementFirstChild(KivoStatus &status, KivoAbstractObject *object) {
  return movedObject(status, object, &KivWordGenericKivoElement::moveToFirstChild);
}

QX_TUnboundedSequence<KivoObject> &elementChildren(KivoStatus &status, KivoAbstractObject *object,
                                                   QX_TUnboundedSequence<KivoObject> &result) {
  KivoStructuredElementObject *body = checkedElement(status, object, true);
  if (body == nullptr) {
    return result;
  }
  KivWordGenericKivoElement child = body->getElement();
  KivoActiveDocumentKeeper keeper;
  if (!enterDocument(status, keeper, child)) {
    return result;
  }
  firstChild(status, child);
  while (status.isOk() && !child.isNull()) {
    result.Append(objectFor(status, child));
    nextSibling(status, child);
  }
  return result;
}

QX_TUnboundedSequence<KivoObject> &
elementAllDescendents(KivoStatus &status, KivoAbstractObject *object,
                      QX_TUnboundedSequence<KivoObject> &result) {
  KivoStructuredElementObject *body = checkedElement(status, object, true);
  if (body == nullptr) {
    return result;
  }
  KivWordGenericKivoElement current = body->getElement();
  KivoActiveDocumentKeeper keeper;
  if (!enterDocument(status, keeper, current)) {
    return result;
  }
  // Pre-order with a stack of the elements whose next siblings are still to come, so that a
  // document nested ten thousand regions deep costs no deeper call stack than a flat one.
  std::vector<KivWordGenericKivoElement> above;
  firstChild(status, current);
  while (status.isOk() && !current.isNull()) {
    result.Append(objectFor(status, current));
    KivWordGenericKivoElement child = current;
    firstChild(status, child);
    if (status.isOk() && !child.isNull()) {
      above.push_back(current);
      current = child;
      continue;
    }
    nextSibling(status, current);
    while (status.isOk() && current.isNull() && !above.empty()) {
      current = above.back();
      above.pop_back();
      nextSibling(status, current);
    }
  }
  return result;
}

KivoValue elementHeading(KivoStatus &status, KivoAbstractObject *object) {
  return text(status, object, [](KivoStatus &read, KivoStructuredElementObject &element) {
    return element.getHeading(read);
  });
}

KivoValue elementParagraphNumber(KivoStatus &status, KivoAbstractObject *object) {
  return text(status, object, [](KivoStatus &read, KivoStructuredElementObject &element) {
    return element.getParagraphNumber(read);
  });
}

KivoValue elementName(KivoStatus &status, KivoAbstractObject *object) {
  return text(status, object, [](KivoStatus &, KivoStructuredElementObject &element) {
    return element.getElementName();
  });
}

KivoValue elementText(KivoStatus &status, KivoAbstractObject *object) {
  KivoStructuredElementObject *body = checkedElement(status, object, false);
  if (body == nullptr) {
    return KivoValue();
  }
  const KivWordGenericKivoElement &element = body->getElement();
  KivoActiveDocumentKeeper keeper;
  if (enterDocument(status, keeper, element)) {
    selectRange(status, element.getStartPosition(), element.getEndPosition());
    copySelectionToClipboard();
  }
  return KivoValue(KivoString(), false);
}

KivoValue elementCardinality(KivoStatus &status, KivoAbstractObject *object) {
  return count(status, object, [](KivoStatus &moved, KivWordGenericKivoElement &element) {
    int before = -1;
    while (moved.isOk() && !element.isNull()) {
      ++before;
      step(moved, element, &KivWordGenericKivoElement::moveToPreviousSibling);
    }
    return before;
  });
}

KivoValue elementNumberOfSiblings(KivoStatus &status, KivoAbstractObject *object) {
  return count(status, object, [](KivoStatus &moved, KivWordGenericKivoElement &element) {
    step(moved, element, &KivWordGenericKivoElement::moveToParent);
    if (!moved.isOk() || element.isNull()) {
      return 0;
    }
    firstChild(moved, element);
    return chainLength(moved, element);
  });
}

KivoValue elementNumberOfChildren(KivoStatus &status, KivoAbstractObject *object) {
  return count(status, object, [](KivoStatus &moved, KivWordGenericKivoElement &element) {
    firstChild(moved, element);
    return chainLength(moved, element);
  });
}

int findStructuredElement(KivWordGenericKivoElement &element, const KivoString &name,
                          const KivoString &paragraphNumber) {
  // Each element's children are tested before any grandchild, and the subtrees are searched in
  // document order; a stack keeps deep documents off the call stack.
  std::vector<KivWordGenericKivoElement> toSearch{element};
  while (!toSearch.empty()) {
    const KivWordGenericKivoElement parent = toSearch.back();
    toSearch.pop_back();
    std::vector<KivWordGenericKivoElement> children;
    KivoStatus status;
    KivWordGenericKivoElement child = parent;
    firstChild(status, child);
    while (status.isOk() && !child.isNull()) {
      if (matches(child, name, paragraphNumber)) {
        element = child;
        return 1;
      }
      children.push_back(child);
      nextSibling(status, child);
    }
    toSearch.insert(toSearch.end(), children.rbegin(), children.rend());
  }
  return 0;
}
