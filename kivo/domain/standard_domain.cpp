/*
 * Answers questions about objects by calling the function pointer stored with the class, attribute
 * or relationship in question. Each such method checks the pointer first: a null one gives a
 * status made from the item's name and an empty result. Otherwise the status and the object go
 * straight to the function, which has to deal with a null object itself. Selection has no stored
 * function behind it, so both selection methods report the same failure.
 */
#include "kivo/domain/standard_domain.h"

#include "kivo/domain/domain_statuses.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/foundation/messages.h"

#include <utility>

namespace {

constexpr int kSelectionFailedCode = 62;

KivoStatus selectionNotSupported() {
  return KivoStatus(kSelectionFailedCode, "KivoStandardDomain::getSelectedObject: ",
                    loadString(kMsgSelectionNotSupported));
}

// A class or member declared without its function (the undefined class, a typed attribute)
// answers nothing rather than calling through a null pointer.
template <class Result>
Result missingFunction(KivoStatus &status, const KivoString &name, Result &&result) {
  status = domainNotFoundStatus(name);
  // For a temporary, Result is a plain type and the value is moved out. For the caller's list,
  // Result is a reference and that same list comes back, as getNaryRelatedObjects needs in order
  // to return it by reference.
  return std::forward<Result>(result);
}

} // namespace

KivoStandardDomain::KivoStandardDomain(KivoStatus &status, const KivoString &name)
    : KivoAbstractDomain(status, name, 0, 0, 0) {}

KivoStandardDomain::~KivoStandardDomain() = default;

QX_TUnboundedSequence<KivoObject> KivoStandardDomain::getSelectedObjects(KivoStatus &status,
                                                                         KivoString &) {
  status = selectionNotSupported();
  return {};
}

KivoObject KivoStandardDomain::getSelectedObject(KivoStatus &status, const KivoClass &,
                                                 const KivoString &) {
  status = selectionNotSupported();
  return KivoObject();
}

KivoObject
KivoStandardDomain::makeObject(KivoStatus &status, const KivoClass &objectClass,
                               const QX_TUnboundedSequence<KivoAttributeValue> &arguments, int) {
  // The unnamed last parameter, the mode, has no effect here.
  if (!objectClass.getConstructorFunction())
    return missingFunction(status, objectClass.getName(), KivoObject());
  return objectClass.getConstructorFunction()(status, arguments);
}

KivoAttributeValue KivoStandardDomain::getGraphicAttributeValue(KivoStatus &status,
                                                                const KivoAttribute &attribute,
                                                                const KivoGraphic &requested,
                                                                KivoAbstractObject *object) {
  if (!attribute.getGraphicGetter())
    return missingFunction(status, attribute.getName(), KivoAttributeValue());
  // The value is paired with its attribute whatever status the getter reported, so the caller has
  // to look at the status before using it.
  return KivoAttributeValue(attribute, attribute.getGraphicGetter()(status, object, requested));
}

KivoAttributeValue KivoStandardDomain::getAttributeValue(KivoStatus &status,
                                                         const KivoAttribute &attribute,
                                                         KivoAbstractObject *object) {
  if (!attribute.getGetter())
    return missingFunction(status, attribute.getName(), KivoAttributeValue());
  return KivoAttributeValue(attribute, attribute.getGetter()(status, object));
}

KivoObject KivoStandardDomain::getUnaryRelatedObject(KivoStatus &status,
                                                     const KivoRelationship &relationship,
                                                     KivoAbstractObject *object) {
  if (!relationship.getFunction())
    return missingFunction(status, relationship.getName(), KivoObject());
  return relationship.getFunction()(status, object);
}

QX_TUnboundedSequence<KivoObject> &KivoStandardDomain::getNaryRelatedObjects(
    KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result,
    const KivoRelationship &relationship, KivoAbstractObject *object, KivoString &, KivoString &) {
  if (!relationship.getNaryFunction()) {
    // Emptied so that objects from an earlier query are not taken for an answer. When there is a
    // function, the list reaches it as the caller passed it, and clearing is up to that function.
    result.Clear();
    return missingFunction(status, relationship.getName(), result);
  }
  return relationship.getNaryFunction()(status, object, result);
}
