// A document written out as text: every character, run, paragraph format and anchored thing,
// one per line, so that two documents compare with a readable difference.
#pragma once

#include "host/word/model/document.h"

#include <string>

namespace docx_test {

std::string dump(const host::word::Document &document);

} // namespace docx_test
