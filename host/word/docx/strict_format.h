// Documents in the Strict format: the same markup under other namespace and relationship-type
// names. Reading maps those names to the transitional ones, so the rest of the engine sees one
// format and a save writes transitional.
#pragma once

#include <string>
#include <string_view>

namespace host::word::docx {

class Package;

// True for a namespace or relationship-type name of the Strict format.
bool isStrictName(std::string_view uri);

// The transitional namespace for a Strict one; "" when `uri` is not one we can read.
std::string transitionalNamespace(std::string_view uri);

// The transitional relationship type for a Strict one; any other type comes back unchanged.
std::string transitionalRelationshipType(std::string_view type);

// Parses every XML part still written with Strict names, so that each is saved transitional,
// and drops the main part's claim to be Strict. Throws DocxError for a part that cannot be read.
void convertStrictParts(Package &package);

} // namespace host::word::docx
