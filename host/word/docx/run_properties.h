// Writing character formatting as w:rPr: only what differs from the formatting the styles
// already give, so that a file we write keeps its styles meaningful.
#pragma once

#include "host/word/docx/style_sheet.h"

#include <pugixml.hpp>

#include <string>

namespace host::word::docx {

void setVal(pugi::xml_node node, const std::string &value);

// True for the w:rPr children the model holds (a paragraph mark's tracked change included); the
// others are kept as XML.
bool modelledRunProperty(const pugi::xml_node &property);

// Takes out of a copy of a modelled w:rPr child what the model holds of it: the language
// (w:val) of w:lang, and of w:rFonts the font slots that name the model's font. The other
// scripts' languages and fonts, theme fonts and hints stay.
void removeModelledRunPart(pugi::xml_node property);

// Appends to `rPr` the properties in which `format` differs from `base`, and those kept as XML,
// in schema order.
void writeRunProperties(pugi::xml_node rPr, const CharFormat &format, const CharFormat &base,
                        const StyleSheet &styles);

} // namespace host::word::docx
