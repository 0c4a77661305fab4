// What the LibreOffice-made template holds, checked the same way on the stored fixture and on a
// file LibreOffice makes afresh from its flat ODT source.
#pragma once

#include "host/word/model/document.h"

namespace docx_test {

void expectLibreOfficeTemplate(const host::word::Document &document);

} // namespace docx_test
