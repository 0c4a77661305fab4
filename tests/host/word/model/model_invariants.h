// Checks every invariant of a document model through its public queries, so that tests can
// assert a document is sound after each edit.
#pragma once

#include "host/word/model/document.h"

#include <string>

namespace word_test {

// Empty when the document is sound; otherwise the first broken rule.
std::string brokenInvariant(const host::word::Document &document);

// Readable form of story text: special characters as {5}, {19}, ... and "\r" as "|".
std::string visible(const std::u16string &text);

std::u16string u16(const std::string &ascii);

} // namespace word_test
