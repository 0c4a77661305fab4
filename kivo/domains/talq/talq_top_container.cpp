/*
 * Opens the top container of a repository domain and attaches it, then applies the domain's
 * extensions once the attach has succeeded. One way in takes ready argument values and leaves the
 * attached container alone when the new one is the same. The other takes a single text, finds in a
 * table which class and argument it belongs to, and answers only true or false. A domain whose
 * body is not a repository domain is left untouched by both.
 */
#include "kivo/domains/talq/talq_top_container.h"

#include "kivo/domain/domain_registry.h"
#include "kivo/domain/ext/domain_extension_schema.h"
#include "kivo/domain/kivo_value.h"
#include "kivo/domains/talq/talq_domain.h"
#include "kivo/domains/talq/talq_facade.h"

#include "host/com/unknown.h"

#include <iostream>

using namespace host::com;
using namespace host::talq;

namespace {

struct TopContainerClass {
  const char *domainName;
  const char *className;
  const char *argumentName;
  // Chooses both the attribute's type, FILENAME or STRING, and the flag given to KivoValue.
  bool isFileName;
};

constexpr TopContainerClass kTopContainerClasses[] = {
    {"Fennmark", "FMDatabase", "Name", false},
    {"Holmex", "Project", "Path", true},
    {"Lirra", "Model", "Path", true},
    {"Kelbrook", "Project", "Path", true},
};

// Compares through IUnknown, because two interface pointers to one object may differ. Both
// arguments must be non-null; if the first query yields nothing, the answer is false.
bool sameObject(IUnknown *first, IUnknown *second) {
  ComPtr<IUnknown> one;
  ComPtr<IUnknown> two;
  first->QueryInterface(IUnknown::iid, one.putVoid());
  second->QueryInterface(IUnknown::iid, two.putVoid());
  return one && one.get() == two.get();
}

// A failure of the extension file is logged; the container stays attached.
void applyDomainExtensions(KivoStatus &status, const KivoString &domainName) {
  // A failure stays in status: loadTALQSchemaExtension hands it on to its caller, while
  // getTALQTopContainer still returns true.
  loadDomainExtensions(status, domainName);
  if (!status.isOk())
    std::cerr << status.getCodeText() << ": " << status.getMessage() << std::endl;
}

// Null for a domain of another kind, on which both callers return early.
KivoTALQDomain *repositoryDomainOf(const KivoDomain &domain) {
  return dynamic_cast<KivoTALQDomain *>(domain.getBody());
}

} // namespace

void loadTALQSchemaExtension(const KivoClass &objectClass,
                             const QX_TUnboundedSequence<KivoAttributeValue> &arguments, int mode,
                             KivoStatus &status) {
  const KivoDomain domain = objectClass.getDomain();
  const KivoString domainName = domain.getName();
  status = okStatus();
  if (domainName == "QMV")
    return;
  KivoTALQDomain *body = repositoryDomainOf(domain);
  if (!body)
    return;
  const ComPtr<TALQArtifact> container =
      KivoTALQFacade::instance().openTopContainer(mode, objectClass, arguments, status);
  if (!status.isOk())
    return;
  const ComPtr<TALQArtifact> attached = body->getContainer();
  if (attached && container) {
    if (sameObject(attached.get(), container.get()))
      return;
    // Two different objects can still stand for one repository item, so the id texts are compared
    // as well before the new container replaces the attached one.
    KivoStatus ignored;
    const KivoString attachedId = KivoTALQFacade::instance().getObjectId(attached.get(), ignored);
    const KivoString newId = KivoTALQFacade::instance().getObjectId(container.get(), ignored);
    if (attachedId == newId)
      return;
  }
  KivoTALQDomainManager::instance().attachContainer(body, container.get(), status);
  if (status.isOk())
    applyDomainExtensions(status, domainName);
}

bool getTALQTopContainer(const KivoDomain &domain, const KivoString &text) {
  const KivoString domainName = domain.getName();
  const TopContainerClass *chosen = nullptr;
  for (const TopContainerClass &row : kTopContainerClasses)
    if (domainName == row.domainName)
      chosen = &row;
  KivoTALQDomain *body = repositoryDomainOf(domain);
  if (!chosen || !body)
    return false;
  try {
    KivoStatus lookup;
    const KivoClass containerClass(domain, chosen->className, lookup);
    if (!lookup.isOk())
      return false;
    const KivoAttribute attribute(chosen->argumentName, chosen->isFileName ? FILENAME : STRING,
                                  containerClass);
    QX_TUnboundedSequence<KivoAttributeValue> arguments;
    arguments.Append(KivoAttributeValue(attribute, KivoValue(text, chosen->isFileName)));
    ComPtr<TALQArtifact> artifact;
    KivoString locatorText;
    // No status is passed here: a null artifact or an exception tells of the failure, and both end
    // in false.
    KivoTALQFacade::instance().resolveArtifact(1, containerClass, arguments, artifact, locatorText);
    if (!artifact)
      return false;
    KivoStatus status;
    KivoTALQDomainManager::instance().attachContainer(body, artifact.get(), status);
    if (!status.isOk())
      return false;
    applyDomainExtensions(status, domainName);
    return true;
  } catch (...) {
    return false;
  }
}
