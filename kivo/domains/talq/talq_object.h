// KivoTALQObject: one repository artifact seen as an object of a class of a repository domain.
// It keeps the artifact (one reference) and its object id text, and answers through the
// repository facade.
#pragma once

#include "kivo/domain/kivo_object.h"

#include "host/com/com_ptr.h"
#include "host/talq/interfaces/talq_interfaces.h"

class KivoTALQObject : public KivoAbstractObject {
public:
  // The undefined class, no id, no artifact.
  KivoTALQObject();
  // Holds the artifact when one is given; otherwise looks it up by the id (object cache, then
  // session), and a failure of that becomes the construction status and the caller's status.
  KivoTALQObject(KivoStatus &status, const KivoClass &objectClass, const KivoString &objectId,
                 host::talq::TALQArtifact *artifact);
  // Opens (mode 1, connect) or creates (2, 3) the artifact through the facade. A failure leaves
  // the object of the undefined class with the id "undefined" and goes to the caller's status.
  KivoTALQObject(KivoStatus &status, const KivoClass &objectClass,
                 const QX_TUnboundedSequence<KivoAttributeValue> &arguments, int mode);
  KivoTALQObject(const KivoTALQObject &other) = default;
  KivoTALQObject &operator=(const KivoTALQObject &other) = default;
  ~KivoTALQObject() override;

  KivoClass getClass(KivoStatus &status) override;
  KivoAbstractObject *clone() const override;
  // The object itself for a class of a remote domain, else null.
  KivoAbstractObject *asObjectOf(const KivoClass &objectClass) override;
  void display(KivoStatus &status) override;
  // The kept id; for an object made from an artifact alone, the artifact's id every time anew.
  KivoString getObjectId() override;
  host::com::IUnknown *getInterface() override;
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(KivoStatus &status,
                          QX_TUnboundedSequence<KivoAttributeValue> &result) override;
  void adjustFileArguments(QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                           int relative) override;

  host::talq::TALQArtifact *getArtifact() const { return artifact.get(); }

  // The body as a repository object of the class; null, with status 51, for a body that is none.
  static KivoTALQObject *makeRemote(KivoStatus &status, const KivoClass &objectClass,
                                    KivoAbstractObject *body);
  KivoAttributeValue getAttributeValue(KivoStatus &status, const KivoAttribute &attribute);
  KivoAttributeValue getGraphicAttributeValue(KivoStatus &status, const KivoAttribute &attribute,
                                              const KivoGraphic &requested);
  KivoObject getUnaryRelatedObject(KivoStatus &status, const KivoRelationship &relationship);
  // The texts go to the repository unchanged; a failure empties the collection.
  QX_TUnboundedSequence<KivoObject> &
  getNaryRelatedObjects(KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result,
                        const KivoRelationship &relationship, const KivoString &filterText,
                        const KivoString &secondQueryText);
  static void refreshDomain(const KivoString &domainName);
  static void cleanDomain(const KivoString &domainName);

private:
  KivoClass objectClass;
  KivoString objectId;
  host::com::ComPtr<host::talq::TALQArtifact> artifact;
};
