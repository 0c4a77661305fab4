// Once the reader has the main story in the model, its tree and the text it lies in go: the
// writer makes the body anew from the model, and the body held as a tree would take several
// times its text for the document's whole life.
#pragma once

#include "host/word/docx/package.h"

#include <string>

namespace host::word::docx {

// The main part keeps only what the writer does not make from the model: the root element with
// its attributes and children other than the body, and the body's final section properties.
void releaseMainStory(Package &package);

} // namespace host::word::docx
