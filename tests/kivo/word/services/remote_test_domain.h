// A remote domain for the domain collector's tests, registered once per process under its name:
// class Server with the connect argument Host (a text) and class Store with the connect argument
// Folder (a file name). It answers no object questions; the collector asks none.
#pragma once

#include "support/objectless_domain.h"

namespace kivo_test {

class RemoteTestDomain : public ObjectlessDomain {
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

private:
  RemoteTestDomain(KivoStatus &status, const std::string &name, int remote)
      : ObjectlessDomain(status, KivoString(name), remote, 0, 0) {}

  void addClassWith(const char *name, const KivoAttribute &argument) {
    KivoClassRecord record;
    record.name = name;
    record.connectAttributes.Append(argument);
    KivoClass added;
    addClass(added, record);
  }
};

} // namespace kivo_test
