// Built-in properties (docProps/core.xml), custom properties (docProps/custom.xml) and the
// attached template (settings.xml and its relationship), read into and written from the model.
#pragma once

#include "host/word/docx/docx_content.h"
#include "host/word/docx/package.h"

namespace host::word::docx {

void readDocumentProperties(Package &package, DocxContent &content);
void writeDocumentProperties(Package &package, const DocxContent &content);

} // namespace host::word::docx
