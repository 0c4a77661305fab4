// Making a registered document the active one in Word, by its document id.
#pragma once

#include "kivo/foundation/kivo_status.h"

// Cycles Word's windows until the document registered for the id is active; status 13 when no
// window shows it.
void activateDocumentById(KivoStatus &status, int documentId);
