// How an OPEN command of a repository class reaches the repository's top container (the
// project, model or database that holds its artifacts): the container is attached to the
// domain, whose schema is then read again from the container's artifact types.
#pragma once

#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/qx/qx_sequence.h"

// Attaches the container of the OPEN's object to the class's domain unless it is attached
// already (the same object, or the same object id), then applies the domain extension file again.
void loadTALQSchemaExtension(const KivoClass &objectClass,
                             const QX_TUnboundedSequence<KivoAttributeValue> &arguments, int mode,
                             KivoStatus &status);
// Opens the container that the text names (a Holmex or Kelbrook project file, a Lirra model
// file, a Fennmark database name) and attaches it; false for any other domain and on failure.
bool getTALQTopContainer(const KivoDomain &domain, const KivoString &text);
