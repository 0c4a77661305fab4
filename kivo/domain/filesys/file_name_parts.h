// The parts of a file-system object's name: its folder, simple name, name prefix, extension and
// name without extension, and the full name rebuilt from the folder's full path.
#pragma once

#include "kivo/foundation/kivo_string.h"

struct KivoFileNameParts {
  KivoString fullName;
  KivoString folder;
  KivoString simpleName;
  // Up to the first '.'.
  KivoString namePrefix;
  // The extension follows the last '.' that does not start the simple name.
  KivoString nameMinusExtension;
  KivoString extension;
};

// The folder is made a full path; when it cannot be, the folder and the full name stay as given,
// so that what the object reports is still the real path.
KivoFileNameParts splitFullName(const KivoString &fullName);
// The folder and the name joined by one separator (the root already ends in one).
KivoString joinPath(const KivoString &folder, const KivoString &name);
