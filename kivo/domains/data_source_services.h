// The services the command model asks of the data-source domains, installed by start-up: for
// now the schema extension of remote classes; the repository layer adds its members here.
#pragma once

#include "kivo/command/repository_services.h"

class KivoDataSourceServices : public KivoRepositoryServices {
public:
  void getRemoteSchemaExtension(const KivoClass &objectClass,
                                const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                int mode, KivoStatus &status) override;
};

// Installs the one process-wide instance as the command model's services.
void installDataSourceServices();
