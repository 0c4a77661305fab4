// DomainSchemaLoader: start-up's discovery of the data-source domains: the repository domains,
// then one remote domain for every schema file (".dom") in the domains folder of the home
// folder. Loading again reads no file whose domain is still registered, so no domain is made
// twice and no failure is reported twice.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/qx/qx_sequence.h"

class DomainSchemaLoader {
public:
  virtual ~DomainSchemaLoader() = default;

  // Appends one status (62) for every schema file that failed; the other files are read all the
  // same.
  void loadAll(QX_TUnboundedSequence<KivoStatus> &statuses);
};

// The step that creates the repository domains before the schema files are read; nothing until
// the repository layer installs it. Null puts the empty step back.
using RepositoryDomainsStep = void (*)(KivoStatus &status);
void installRepositoryDomainsStep(RepositoryDomainsStep step);
