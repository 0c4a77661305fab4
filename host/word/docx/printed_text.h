// XML written straight as text, byte for byte as pugixml prints the same nodes: the writers that
// skip a tree for their bulk (comments, a table's rows) must still give the bytes a tree gives.
#pragma once

#include <string>
#include <string_view>

namespace host::word::docx {

// Appends `value` as pugixml prints it as character data, or as an attribute's value in double
// quotes: text without a character to escape as it stands, other text through pugixml itself.
void appendEscaped(std::string &out, const std::string &value, bool attribute);

// Whether text must be marked xml:space="preserve" to be read back as it stands: readers may
// drop whitespace at its ends, fold a run of it, or turn tabs and line ends into spaces where
// it is not marked. Text with single spaces between words reads the same either way.
bool needsPreservedSpace(std::string_view utf8);

// Appends `xml` as a child of an element whose start tag may still wait for its first child
// (`startTagOpen`): the tag is closed first. Nothing closes it for an empty `xml`, so that an
// element left without children closes itself, as a printed one does.
void appendInside(std::string &out, bool &startTagOpen, std::string_view xml);

} // namespace host::word::docx
