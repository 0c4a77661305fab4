// XML written straight as text, byte for byte as pugixml prints the same nodes: the writers that
// skip a tree for their bulk (comments, a table's rows) must still give the bytes a tree gives.
#pragma once

#include <string>

namespace host::word::docx {

// Appends `value` as pugixml prints it as character data, or as an attribute's value in double
// quotes: text without a character to escape as it stands, other text through pugixml itself.
void appendEscaped(std::string &out, const std::string &value, bool attribute);

} // namespace host::word::docx
