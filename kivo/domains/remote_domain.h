// KivoRemoteDomain: a domain whose schema comes from a schema file and whose objects, values and
// relationships come from its domain library; every question goes to KivoRemoteObject.
#pragma once

#include "kivo/domain/abstract_domain.h"

// The status code of a domain name that is taken.
inline constexpr int kDomainExistsCode = 48;

class KivoRemoteDomain : public KivoAbstractDomain {
public:
  // Registered in the first list, or the second with the flag.
  KivoRemoteDomain(KivoStatus &status, const KivoString &name, const KivoString &secondWord,
                   int secondList);
  ~KivoRemoteDomain() override;

  // The schema reader has defined the classes already.
  void loadSchema() override;
  // "#Refresh#" and "#Clean#" to the library.
  void refreshDomain() override;
  void cleanDomain() override;

  QX_TUnboundedSequence<KivoObject> getSelectedObjects(KivoStatus &status,
                                                       KivoString &answer) override;
  // The object of a persistent identifier; nothing is asked of the library.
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
  // The extra texts serve repository domains only.
  QX_TUnboundedSequence<KivoObject> &
  getNaryRelatedObjects(KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result,
                        const KivoRelationship &relationship, KivoAbstractObject *object,
                        KivoString &extra1, KivoString &extra2) override;

  // The second word of the schema file's domain header, kept as written.
  const KivoString &getSecondWord() const { return secondWord; }

private:
  KivoString secondWord;
};

// A new remote domain, or null with status 48 when a domain of the name exists and the flag is
// clear. The schema reader is its caller.
KivoRemoteDomain *createRemoteDomain(KivoStatus &status, const KivoString &name,
                                     const KivoString &secondWord, int secondList);
