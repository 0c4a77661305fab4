/*
 * Connects the command model to the repository and remote domains. Three of the methods forward to
 * free functions of the same name, while the relationship filter is looked up here and kept in the
 * object. installDataSourceServices must run before domains are discovered, since
 * DomainSchemaLoader::loadAll passes over the repository step when none is installed.
 */
#include "kivo/domains/data_source_services.h"

#include "kivo/domains/domain_schema_loader.h"
#include "kivo/domains/remote_object.h"
#include "kivo/domains/talq/talq_conversions.h"
#include "kivo/domains/talq/talq_domain.h"
#include "kivo/domains/talq/talq_query_filter.h"
#include "kivo/domains/talq/talq_session.h"
#include "kivo/domains/talq/talq_top_container.h"

#include "host/com/class_registry.h"

using namespace host::com;
using namespace host::talq;

QueryFilter *KivoDataSourceServices::getTALQRelationshipFilter(IUnknown *artifact,
                                                               const KivoString &relationshipName) {
  // The previous filter goes before any check, so a pointer from an earlier call is dead even when
  // this call returns null.
  lastFilter.reset();
  if (artifact == nullptr)
    return nullptr;
  ComPtr<TALQArtifact> repositoryArtifact;
  if (FAILED(artifact->QueryInterface(TALQArtifact::iid, repositoryArtifact.putVoid())) ||
      !repositoryArtifact)
    return nullptr;
  ComPtr<TALQFilter> filter;
  findRelationshipFilter(repositoryArtifact.get(), relationshipName, filter);
  if (!filter)
    return nullptr;
  lastFilter = std::make_unique<TALQQueryFilter>(filter);
  return lastFilter.get();
}

bool KivoDataSourceServices::getTALQTopContainer(const KivoDomain &domain,
                                                 const KivoString &value) {
  // Without the leading :: the name would find this method, which would call itself without end.
  return ::getTALQTopContainer(domain, value);
}

void KivoDataSourceServices::loadTALQSchemaExtension(
    const KivoClass &objectClass, const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
    int mode, KivoStatus &status) {
  ::loadTALQSchemaExtension(objectClass, arguments, mode, status);
}

void KivoDataSourceServices::getRemoteSchemaExtension(
    const KivoClass &objectClass, const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
    int mode, KivoStatus &status) {
  ::getRemoteSchemaExtension(objectClass, arguments, mode, status);
}

void installDataSourceServices() {
  // Static, so that the pointer handed over below stays valid after this function returns.
  static KivoDataSourceServices services;
  installRepositoryServices(&services);
  installRepositoryDomainsStep([](KivoStatus &status) {
    // Without the repository server installed there are no repositories to offer, and start-up
    // says nothing about them.
    CLSID session;
    if (FAILED(CLSIDFromProgID(kSessionProgId, &session)))
      return;
    KivoTALQDomainManager::instance().createDomains(status);
  });
  installTALQSchemaChangeHandler([](const KivoString &domainName) {
    // A name that belongs to no repository domain is ignored.
    if (KivoTALQDomain *domain = KivoTALQDomainManager::instance().findDomain(domainName))
      domain->cleanDomain();
  });
}
