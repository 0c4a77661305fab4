/*
 * Creates a domain for each data-source type of the session that is not hidden, and finds the live
 * ones by name. createDomain enters a new domain in the map and makes it current; the domain's
 * destructor takes it out again through forgetDomain. The map holds plain pointers and owns
 * nothing, so an entry must not outlive its domain.
 */
#include "kivo/domains/talq/talq_domain.h"

#include "kivo/domains/talq/talq_conversions.h"
#include "kivo/domains/talq/talq_failures.h"
#include "kivo/domains/talq/talq_session.h"
#include "kivo/foundation/messages.h"

using namespace host::com;
using namespace host::talq;

KivoTALQDomainManager &KivoTALQDomainManager::instance() {
  static KivoTALQDomainManager manager;
  return manager;
}

void KivoTALQDomainManager::createDomains(KivoStatus &status) {
  try {
    const TALQSessionPtr session = getTALQSession();
    if (!session)
      raiseComError(E_POINTER);
    ComPtr<TALQDataSourceTypes> types;
    checkTALQ(session->get_DataSourceTypes(types.put()), session.get());
    // createDomain catches what fails after the name is read and reports it in the status, so the
    // loop goes on with the next type. A failure in counting, fetching or naming a type ends the
    // loop.
    for (LONG index = 0; index < talqCount(types.get()); ++index)
      createDomain(talqItem<TALQDataSourceType>(types.get(), index).get(), status);
  } catch (const ComError &error) {
    status = comFailure(kMsgTalqDomainsNotCreated, error);
  } catch (...) {
    status = otherFailure(kMsgTalqDomainsNotCreated);
  }
}

void KivoTALQDomainManager::createDomain(TALQDataSourceType *type, KivoStatus &status) {
  // A failure to read the name ends the whole walk.
  const KivoString name = talqName(type);
  try {
    if (KivoAliasFile(name).isHidden({}, {}))
      return;
    // A start-up that runs again while the domain lives keeps it rather than registering a
    // second domain of the name.
    if (findDomain(name))
      return;
    Bstr text;
    checkTALQ(type->get_Description(text.put()), type);
    auto *domain = new KivoTALQDomain(status, type, name, bstrToKivoString(text.get()), 0);
    setCurrentDomain(domain);
    domains[name] = domain;
  } catch (const ComError &error) {
    KivoString described = name;
    described += ". ";
    described += describeComError(error);
    status = KivoStatus(63, loadString(kMsgTalqComError), loadString(kMsgTalqDomainNotCreated),
                        described);
  } catch (...) {
    status =
        KivoStatus(63, loadString(kMsgTalqFailure), loadString(kMsgTalqDomainNotCreated), name);
  }
}

KivoTALQDomain *KivoTALQDomainManager::findDomain(const KivoString &name) const {
  const auto found = domains.find(name);
  return found == domains.end() ? nullptr : found->second;
}

void KivoTALQDomainManager::attachContainer(KivoTALQDomain *domain, TALQArtifact *artifact,
                                            KivoStatus &) {
  // Cleaning comes first because cleanDomain resets the container; in the other order the new one
  // would be lost.
  domain->cleanDomain();
  domain->setContainer(artifact);
}

// Runs from the domain's destructor, so it only compares pointers and reads nothing from the
// domain. erase returns the next entry, which keeps the loop valid after a removal.
void KivoTALQDomainManager::forgetDomain(KivoTALQDomain *domain) {
  for (auto entry = domains.begin(); entry != domains.end();) {
    if (entry->second == domain)
      entry = domains.erase(entry);
    else
      ++entry;
  }
  if (currentDomain == domain)
    resetCurrentDomain();
}

void KivoTALQDomainManager::setCurrentDomain(KivoTALQDomain *domain) {
  currentDomain = domain;
  // The section order belongs to one domain's alias file, so it is dropped with each change of
  // domain.
  sectionOrder.clear();
}

void KivoTALQDomainManager::resetCurrentDomain() {
  currentDomain = nullptr;
  sectionOrder.clear();
}
