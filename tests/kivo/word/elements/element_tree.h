// Reading a template's element tree through the element handles, for the handle tests and the
// interoperability tests alike.
#pragma once

#include "kivo/word/elements/kivo_element.h"

#include <string>
#include <vector>

namespace kivo_test {

// The kind an element handle answers: OPEN, DISPLAY, REPEAT, LIMIT, LINK, MASTER or RANGE.
std::string kindOf(const KivoElement &element);
// The tree below an element, depth first: one line per element, indented two blanks per level,
// "KIND command text".
std::vector<std::string> elementTree(const KivoElement &root);

} // namespace kivo_test
