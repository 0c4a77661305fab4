// Once the reader has what it needs from a part's tree, the tree and the text it lies in go: the
// writers make those parts anew from the model, and a document's body and comments held as
// trees would take several times their text for the document's whole life.
#pragma once

#include "host/word/docx/package.h"

#include <string>

namespace host::word::docx {

// The main part keeps only what the writer does not make from the model: the root element with
// its attributes and children other than the body, and the body's final section properties.
void releaseMainStory(Package &package);

// The comments part `part` keeps only its root element and the root's attributes.
void releaseCommentRecords(Package &package, const std::string &part);

} // namespace host::word::docx
