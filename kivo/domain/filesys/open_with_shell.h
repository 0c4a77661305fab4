// Opening a file or folder of the file-system domain with its associated program: what file and
// file-record objects do when they are displayed.
#pragma once

#include "kivo/foundation/kivo_status.h"

// Folders are not opened (status 8); a failed open is status 8 naming the path.
void openWithShell(KivoStatus &status, const KivoString &path);
