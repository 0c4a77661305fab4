// A test meets the reader's memory bound with small documents: with KIVO_DOCUMENT_MEMORY a count
// of bytes below the memory a document may take, every document kivo opens is read within it, and
// saved as it would be past that bound. Without it, or with a count that is not below, nothing
// changes.
#pragma once

#include "host/word/automation/word_engine.h"

namespace host::app {

void lowerDocumentMemoryFromEnvironment(host::word::automation::WordEngine &engine);

} // namespace host::app
