#include "kivo/domains/data_source_services.h"

#include "kivo/domains/remote_object.h"

void KivoDataSourceServices::getRemoteSchemaExtension(
    const KivoClass &objectClass, const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
    int mode, KivoStatus &status) {
  ::getRemoteSchemaExtension(objectClass, arguments, mode, status);
}

void installDataSourceServices() {
  static KivoDataSourceServices services;
  installRepositoryServices(&services);
}
