// A domain for tests that need only its schema: every object question answers nothing. Tests
// override the questions they do ask.
#pragma once

#include "kivo/domain/abstract_domain.h"
#include "kivo/domain/kivo_attribute_value.h"

namespace kivo_test {

// The overrides return default-constructed results and leave the status as the caller passed it,
// so a test should not read a success or a failure out of it. Constructors are inherited, so a
// derived test domain needs to add just the questions it cares about.
class ObjectlessDomain : public KivoAbstractDomain {
public:
  using KivoAbstractDomain::KivoAbstractDomain;

  QX_TUnboundedSequence<KivoObject> getSelectedObjects(KivoStatus &, KivoString &) override {
    return {};
  }
  KivoObject getSelectedObject(KivoStatus &, const KivoClass &, const KivoString &) override {
    return {};
  }
  KivoObject makeObject(KivoStatus &, const KivoClass &,
                        const QX_TUnboundedSequence<KivoAttributeValue> &, int) override {
    return {};
  }
  KivoAttributeValue getGraphicAttributeValue(KivoStatus &, const KivoAttribute &,
                                              const KivoGraphic &, KivoAbstractObject *) override {
    return {};
  }
  KivoAttributeValue getAttributeValue(KivoStatus &, const KivoAttribute &,
                                       KivoAbstractObject *) override {
    return {};
  }
  KivoObject getUnaryRelatedObject(KivoStatus &, const KivoRelationship &,
                                   KivoAbstractObject *) override {
    return {};
  }
  // The result comes back as it was handed in, not cleared: a sequence that already holds two
  // objects still holds two afterwards.
  QX_TUnboundedSequence<KivoObject> &
  getNaryRelatedObjects(KivoStatus &, QX_TUnboundedSequence<KivoObject> &result,
                        const KivoRelationship &, KivoAbstractObject *, KivoString &,
                        KivoString &) override {
    return result;
  }
};

} // namespace kivo_test
