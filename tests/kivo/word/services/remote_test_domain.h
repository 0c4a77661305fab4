// A remote domain for the domain collector's tests, registered once per process under its name:
// class Server with the connect argument Host (a text) and class Store with the connect argument
// Folder (a file name). It answers no object questions; the collector asks none.
#pragma once

#include "kivo/domain/abstract_domain.h"
#include "kivo/domain/kivo_attribute_value.h"

namespace kivo_test {

class RemoteTestDomain : public KivoAbstractDomain {
public:
  // The registered domain of that name, its stored schema extension emptied.
  static RemoteTestDomain &named(const std::string &name, int remote = 1) {
    KivoStatus status;
    const KivoDomain registered(KivoString(name), status);
    RemoteTestDomain *domain = status.isOk() ? static_cast<RemoteTestDomain *>(registered.getBody())
                                             : new RemoteTestDomain(status, name, remote);
    domain->setDynamicSchemaExtension(KivoString());
    return *domain;
  }

  void loadSchema() override {
    addClassWith("Server", KivoAttribute("Host", STRING, KivoClass()));
    addClassWith("Store", KivoAttribute("Folder", FILENAME, KivoClass()));
  }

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
  QX_TUnboundedSequence<KivoObject> &
  getNaryRelatedObjects(KivoStatus &, QX_TUnboundedSequence<KivoObject> &result,
                        const KivoRelationship &, KivoAbstractObject *, KivoString &,
                        KivoString &) override {
    return result;
  }

private:
  RemoteTestDomain(KivoStatus &status, const std::string &name, int remote)
      : KivoAbstractDomain(status, KivoString(name), remote, 0, 0) {}

  void addClassWith(const char *name, const KivoAttribute &argument) {
    KivoClassRecord record;
    record.name = name;
    record.connectAttributes.Append(argument);
    KivoClass added;
    addClass(added, record);
  }
};

} // namespace kivo_test
