// The domain collector: walks the OPEN markers of a marker list and loads the schema extensions
// of the remote domains they name, before a generation and for the editors and the wizard.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/word/services/marker_list.h"

// 1 when at least one domain received a schema extension. At most 32 distinct domains are
// loaded in one run. With the stop flag a missing file argument or an unreadable stored
// extension ends the run with its status, and no schema-loading error is forgiven.
int loadDomainSchemas(KivoMarkerList &markers, KivoStatus &status, int stopFlag);
