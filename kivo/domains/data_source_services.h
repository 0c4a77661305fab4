// The services the command model asks of the data-source domains, installed by start-up: the
// schema extension of remote classes, and of the repositories their relationship filters, top
// containers and schema extensions.
#pragma once

#include "kivo/command/repository_services.h"

#include <memory>

class KivoDataSourceServices : public KivoRepositoryServices {
public:
  // The filter lives until the next one is asked for.
  host::talq::QueryFilter *getTALQRelationshipFilter(host::com::IUnknown *artifact,
                                                     const KivoString &relationshipName) override;
  bool getTALQTopContainer(const KivoDomain &domain, const KivoString &value) override;
  void loadTALQSchemaExtension(const KivoClass &objectClass,
                               const QX_TUnboundedSequence<KivoAttributeValue> &arguments, int mode,
                               KivoStatus &status) override;
  void getRemoteSchemaExtension(const KivoClass &objectClass,
                                const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                int mode, KivoStatus &status) override;

private:
  std::unique_ptr<host::talq::QueryFilter> lastFilter;
};

// Installs the one process-wide instance as the command model's services, with the repository
// domains' step of domain discovery and their cleaning when a repository's schema changed.
void installDataSourceServices();
