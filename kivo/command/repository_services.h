// What the command model asks of the repository data-source layer, which lies above it: filters
// of repository relationships, top containers and schema extensions. The data-source domains
// install the real services at start-up; until then the neutral services answer "no repository".
#pragma once

#include "host/com/unknown.h"
#include "host/talq/interfaces/query_filter.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_domain.h"

class KivoRepositoryServices {
public:
  virtual ~KivoRepositoryServices();
  // The filter of the artifact's relationship of that name, owned by the repository layer; null
  // when there is none.
  virtual host::talq::QueryFilter *getTALQRelationshipFilter(host::com::IUnknown *artifact,
                                                             const KivoString &relationshipName);
  // Builds the repository's top container named by the value and loads its schema; false for any
  // other domain and on failure.
  virtual bool getTALQTopContainer(const KivoDomain &domain, const KivoString &value);
  virtual void loadTALQSchemaExtension(const KivoClass &objectClass,
                                       const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                       int mode, KivoStatus &status);
  virtual void getRemoteSchemaExtension(const KivoClass &objectClass,
                                        const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                        int mode, KivoStatus &status);
};

// The installed services, or the neutral ones.
KivoRepositoryServices &repositoryServices();
// Null puts the neutral services back. The caller keeps ownership.
void installRepositoryServices(KivoRepositoryServices *services);
