/*
 * Finds a neighbouring element by copying the body, moving the copy and returning it as a new
 * object. The two public functions differ only in the move they hand to the shared helper. The
 * body must not be null, because its class is asked for first.
 */
#include "kivo/word/elements/sibling_bodies.h"

#include "kivo/word/elements/word_element_body.h"

namespace {

using Move = void (KivWordGenericKivoElement::*)(KivoStatus &);

KivWordGenericKivoElement *movedCopy(KivoStatus &status, const KivWordGenericKivoElement *body,
                                     const KivoStatus &wrongClass, Move move) {
  if (body->classId() != KivWordGenericKivoElement::elementClassId()) {
    status = wrongClass;
    return nullptr;
  }
  // The move changes the object it runs on, so it works on a copy and the caller's body keeps its
  // position. A copy that is null after the move means no sibling.
  KivWordGenericKivoElement sibling(*body);
  (sibling.*move)(status);
  return sibling.isNull() ? nullptr : new KivWordGenericKivoElement(sibling);
}

} // namespace

KivWordGenericKivoElement *nextSiblingBody(KivoStatus &status,
                                           const KivWordGenericKivoElement *body,
                                           const KivoStatus &wrongClass) {
  return movedCopy(status, body, wrongClass, &KivWordGenericKivoElement::moveToNextSibling);
}

KivWordGenericKivoElement *previousSiblingBody(KivoStatus &status,
                                               const KivWordGenericKivoElement *body,
                                               const KivoStatus &wrongClass) {
  return movedCopy(status, body, wrongClass, &KivWordGenericKivoElement::moveToPreviousSibling);
}
