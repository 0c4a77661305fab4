// A .docx read into the model's terms and written back. The package stays with the document:
// everything the model does not hold (headers, footers, numbering, settings, parts nobody here
// knows) is written back from it unchanged.
#pragma once

#include "host/word/docx/docx_content.h"
#include "host/word/docx/package.h"

#include <filesystem>

namespace host::word::docx {

// Throws DocxError naming the package's file and the fault.
DocxContent readDocxContent(Package &package);
// Takes `content` over: what is written is released as the writing goes on. The comments come
// from its commentAnchors and commentCopy.
void writeDocxContent(Package &package, DocxContent &&content);

// The package of a new document: an empty body, the default styles, settings and properties.
Package newDocxPackage();

// The root of the package's styles part; a package without one gets the new document's.
pugi::xml_node stylesRoot(Package &package);

} // namespace host::word::docx
