/*
 * Holds the source attribute and text of an evaluation, and supplies the neutral answers that a
 * derived class replaces: an empty object or an empty sequence, with a good status.
 */
#include "kivo/domain/extension_relationship.h"

#include "kivo/domain/kivo_object.h"
#include "kivo/foundation/kivo_status.h"

KivoExtensionRelationship::KivoExtensionRelationship() = default;

KivoExtensionRelationship::KivoExtensionRelationship(const KivoAttribute &sourceAttribute,
                                                     const KivoString &text)
    : sourceAttribute(sourceAttribute), text(text) {}

KivoExtensionRelationship &
KivoExtensionRelationship::operator=(const KivoExtensionRelationship &other) {
  if (&other != this) {
    sourceAttribute = other.sourceAttribute;
    text = other.text;
  }
  return *this;
}

KivoExtensionRelationship::~KivoExtensionRelationship() = default;

void KivoExtensionRelationship::getUnaryRelatedObject(KivoStatus &status, const KivoRelationship &,
                                                      const KivoObject &,
                                                      KivoObject &result) const {
  // Overwriting the result keeps an object left from an earlier call from passing as a related
  // one.
  result = KivoObject();
  status = okStatus();
}

void KivoExtensionRelationship::getNaryRelatedObjects(
    KivoStatus &status, const KivoRelationship &, const KivoObject &,
    QX_TUnboundedSequence<KivoObject> &result) const {
  result.Clear();
  status = okStatus();
}

// The caller owns the copy. A derived class has to override this, or its clone would be a plain
// base object that finds nothing.
KivoExtensionRelationship *KivoExtensionRelationship::clone() const {
  return new KivoExtensionRelationship(*this);
}
