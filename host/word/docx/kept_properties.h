// Property elements the model has no member for (of runs, paragraphs, tables, rows and cells)
// travel through the model as XML text; the reader takes them out of a properties element and
// the writer puts them back beside the ones it writes from the model, in the schema's order.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace host::word::docx {

enum class PropertyKind { Run, Paragraph, Table, Row, Cell };

// The children of `properties` for which `modelled` is false, as XML in schema order (so that
// equal properties give equal text, however a file ordered them); empty when there are none.
// Of a modelled element the model may hold only a part (some attributes or children):
// `removeModelled` takes that part out of a copy, and what remains is kept as well.
std::string keptProperties(const pugi::xml_node &properties, PropertyKind kind,
                           bool (*modelled)(const pugi::xml_node &property),
                           void (*removeModelled)(pugi::xml_node copy) = nullptr);

// The XML of one element, as kept; empty for a null node.
std::string keptElement(const pugi::xml_node &node);

// Appends the kept elements `keptXml` to `properties`. Of a name the writer already wrote from
// the model, the kept element is left out, unless the model holds only a part of such elements
// (fonts, languages, cell borders): then the written one takes in its attributes and children.
void addKeptProperties(pugi::xml_node properties, const std::string &keptXml);

// An element's own attributes but those named in `leftOut`, and those of its children named in
// `children`, as XML without other content; empty when there is nothing of the kind.
std::string keptShell(const pugi::xml_node &element,
                      std::initializer_list<std::string_view> children = {},
                      std::initializer_list<std::string_view> leftOut = {});

// Parses kept XML, properties or a shell, into `parsed`; false for none or for malformed XML.
bool parseKept(pugi::xml_document &parsed, const std::string &xml);

// Appends a `name` element to `parent`, with the attributes and children of the kept shell.
pugi::xml_node appendFromShell(pugi::xml_node parent, const char *name,
                               const std::string &shellXml);

// Gives `element` the attributes of the kept shell it does not have yet.
void addShellAttributes(pugi::xml_node element, const std::string &shellXml);

// Puts the children of `properties` in the order the schema gives them; elements it does not
// know go before the final change record, in the order they came.
void orderProperties(pugi::xml_node properties, PropertyKind kind);

} // namespace host::word::docx
