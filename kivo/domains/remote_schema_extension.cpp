// The dynamic schema extension of a remote class: the library names a schema file for the OPEN
// command's arguments, and the domain is replaced by the one the file describes. The new schema
// is read into a fresh body and swapped in only when the read succeeded; the old body lives on
// until shut-down, so commands, classes and objects that still hold it never point into freed
// memory, and on failure the old domain simply stays.
#include "kivo/domain/abstract_domain.h"
#include "kivo/domain/current_document.h"
#include "kivo/domain/domain_registry.h"
#include "kivo/domain/ext/domain_extension_schema.h"
#include "kivo/domains/information_query.h"
#include "kivo/domains/remote_domain.h"
#include "kivo/domains/remote_object.h"
#include "kivo/domains/remote_schema_reader.h"
#include "kivo/foundation/text_utilities.h"

#include <iostream>

namespace {

RemoteSchemaReader &extensionReader() {
  static RemoteSchemaReader reader;
  return reader;
}

// True when a domain other than the one replaced already has the name.
bool nameTakenByAnother(const KivoString &name, const KivoAbstractDomain *replaced) {
  KivoStatus lookup;
  const KivoDomain existing(name, lookup);
  return lookup.isOk() && existing.getBody() != replaced;
}

} // namespace

void getRemoteSchemaExtension(const KivoClass &objectClass,
                              const QX_TUnboundedSequence<KivoAttributeValue> &arguments, int,
                              KivoStatus &status) {
  const KivoDomain domain = objectClass.getDomain();
  if (!domain.isRemote())
    return;
  KivoString request("#GetSchema# ");
  request += objectClass.getName();
  for (std::uint32_t index = 0; index < arguments.Length(); ++index) {
    request += " ";
    request += escapeArgumentString(resolvedValueText(arguments[index]));
  }
  request += "\n";
  QueryResponse response;
  KivoInformationQuery::makeQuery(domain.getName(), request, response, status);
  if (status.isError())
    return;
  KivoString path(response.getText());
  if (!path.isEmpty())
    path.deleteAt(path.length() - 1);
  if (path.isEmpty())
    return;
  KivoRemoteDomain *fresh = extensionReader().readReplacement(status, path);
  if (!fresh)
    return;
  if (nameTakenByAnother(fresh->getName(), domain.getBody())) {
    delete fresh;
    status = KivoStatus(kDomainExistsCode, kMsgDomainAlreadyExists);
    return;
  }
  KivoDomainRegistry::instance().replaceDomain(domain.getBody(), fresh);
  loadDomainExtensions(status, fresh->getName());
  if (status.isError())
    std::cerr << status.getCodeText() << ": " << status.getMessage() << std::endl;
}
