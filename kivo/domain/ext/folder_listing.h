// The entries of a bare folder listing of a path, made in-process: the related objects of a
// one-to-many extension relationship are made from them. No shell sees the path.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

#include <vector>

// The full paths of what a bare listing of the absolute path shows, in name order: the entries
// of a folder; the entries of a folder whose names match the wildcards of the path's last part;
// or the file the path names. Names beginning with "." are hidden. A path that names nothing
// fails with code 63.
void listFolderEntries(KivoStatus &status, const KivoString &absolutePath,
                       std::vector<KivoString> &entries);
