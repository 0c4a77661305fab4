// The bookmark names the region element answers as the prefixes of its command kinds. They are
// only names: the system writes and looks up no bookmark under them.
#pragma once

#include "kivo/foundation/kivo_string.h"

enum class KivoBookmarkName {
  replicator,
  stipulator,
  link,
  primaryLink,
  field,
  fieldSource,
  fieldValue,
  connector,
  bookName,
  master,
  secondStipulator,
  hidden,
  firstPercent,
  secondPercent,
};

// The name's text, made on first use and kept for the program's run.
[[nodiscard]] const KivoString &bookmarkName(KivoBookmarkName name);
