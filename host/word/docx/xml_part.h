// Parsing and writing the XML parts of a package. Parsing keeps whitespace-only text (a run
// holding one space), refuses what a hostile file could use against us (entity declarations,
// nesting beyond the limit) and leaves names under canonical prefixes.
#pragma once

#include "host/word/docx/package_limits.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace host::word::docx {

// Parses `bytes`, the part `partName` of the package `file`, into `document`. Throws DocxError
// naming the file, the part and, for malformed XML, the offset.
void parseXmlPart(pugi::xml_document &document, const std::string &bytes, const std::string &file,
                  const std::string &partName, const PackageLimits &limits = {});

// What every part we write starts with.
inline constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// The bytes of `document` as a part: UTF-8 with an XML declaration, no added indentation.
std::string serializeXmlPart(const pugi::xml_document &document);

} // namespace host::word::docx
