// The text image of an element, "<document name>@<start position>", which the Section Wizard
// and the generation log keep to find an element again.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

// Reads "<document name>@<start position>": the position, and the id the document map
// registers the named document under (0 when it is not registered). Status 59 when the image
// gives no position.
void parseElementImage(KivoStatus &status, const KivoString &image, int &documentId, int &position);
// The id of the document an image names when that document is open in Word; a document open
// but not registered in the document map is registered under a new id. 0 when it is not open.
[[nodiscard]] int openDocumentIdOfImage(const KivoString &image);
