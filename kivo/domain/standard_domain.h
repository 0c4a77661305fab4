// KivoStandardDomain: a domain whose data questions are answered by the functions stored in its
// schema (class constructors, attribute getters, relationship functions). The file-system domain
// and the undefined domain are standard domains.
#pragma once

#include "kivo/domain/abstract_domain.h"

class KivoStandardDomain : public KivoAbstractDomain {
public:
  KivoStandardDomain(KivoStatus &status, const KivoString &name);
  ~KivoStandardDomain() override;

  // Selection needs a source application; a standard domain has none (status 62).
  QX_TUnboundedSequence<KivoObject> getSelectedObjects(KivoStatus &status,
                                                       KivoString &answer) override;
  KivoObject getSelectedObject(KivoStatus &status, const KivoClass &objectClass,
                               const KivoString &identifier) override;
  KivoObject makeObject(KivoStatus &status, const KivoClass &objectClass,
                        const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                        int mode) override;
  KivoAttributeValue getGraphicAttributeValue(KivoStatus &status, const KivoAttribute &attribute,
                                              const KivoGraphic &requested,
                                              KivoAbstractObject *object) override;
  KivoAttributeValue getAttributeValue(KivoStatus &status, const KivoAttribute &attribute,
                                       KivoAbstractObject *object) override;
  KivoObject getUnaryRelatedObject(KivoStatus &status, const KivoRelationship &relationship,
                                   KivoAbstractObject *object) override;
  QX_TUnboundedSequence<KivoObject> &
  getNaryRelatedObjects(KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result,
                        const KivoRelationship &relationship, KivoAbstractObject *object,
                        KivoString &extra1, KivoString &extra2) override;
};
