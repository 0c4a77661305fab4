#include "kivo/domains/domain_schema_loader.h"

#include "kivo/domain/domain_registry.h"
#include "kivo/domains/remote_schema_reader.h"
#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/kivo_directory.h"
#include "kivo/foundation/text_utilities.h"

#include <map>

namespace {

constexpr int kSchemaFileCode = 62;

RepositoryDomainsStep repositoryStep = nullptr;

// The schema files read in this process, by path, with the domain each one's header names.
std::map<KivoString, KivoString> &filesRead() {
  static std::map<KivoString, KivoString> *const read = new std::map<KivoString, KivoString>();
  return *read;
}

// True when the file was read before and the domain it names is still registered: reading it
// again would make nothing new and only fail on the name. After shut-down deleted the domains,
// the next start-up reads the file afresh.
bool readBefore(const KivoString &path) {
  const auto found = filesRead().find(path);
  if (found == filesRead().end() || found->second.isEmpty())
    return false;
  KivoStatus lookup;
  const KivoDomain domain(found->second, lookup);
  return lookup.isOk();
}

// True when a registered domain's name with ".dom" is the file name, ignoring case.
bool domainOfFileExists(const KivoString &fileName) {
  QX_TUnboundedSequence<KivoDomain> &domains = KivoDomainRegistry::instance().getList(0);
  for (std::uint32_t index = 0; index < domains.Length(); ++index) {
    KivoString expected = domains[index].getName();
    expected += ".dom";
    if (toUpper(expected) == toUpper(fileName))
      return true;
  }
  return false;
}

} // namespace

void installRepositoryDomainsStep(RepositoryDomainsStep step) { repositoryStep = step; }

void DomainSchemaLoader::loadAll(QX_TUnboundedSequence<KivoStatus> &statuses) {
  KivoStatus repositoryStatus;
  if (repositoryStep)
    repositoryStep(repositoryStatus);
  const KivoConfigVariable home(loadString(kMsgHomeVariable));
  // An unset home has no domains folder, rather than one at the root of the file system.
  if (home.getValue().isEmpty())
    return;
  KivoString folder = home.getValue();
  folder += "/domains";
  KivoDirectory listing(folder);
  if (!listing.isOpen())
    return;
  for (KivoString name = listing.nextName(".dom"); !name.isEmpty();
       name = listing.nextName(".dom")) {
    KivoString path = folder;
    path += "/";
    path += name;
    if (domainOfFileExists(name) || readBefore(path))
      continue;
    KivoStatus status;
    RemoteSchemaReader reader;
    reader.readSchemaFile(status, path, 0);
    filesRead()[path] = reader.getHeaderName();
    if (status.isError())
      statuses.Append(KivoStatus(kSchemaFileCode, kMsgSchemaFileFailed, path, status.getMessage()));
  }
}
