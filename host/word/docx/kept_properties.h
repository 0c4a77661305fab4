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
std::string keptProperties(const pugi::xml_node &properties, PropertyKind kind,
                           bool (*modelled)(const pugi::xml_node &property));

// The XML of one element, as kept; empty for a null node.
std::string keptElement(const pugi::xml_node &node);

// Appends the kept elements `keptXml` to `properties`, leaving out those of a name the writer
// already wrote from the model.
void addKeptProperties(pugi::xml_node properties, const std::string &keptXml);

// Puts the children of `properties` in the order the schema gives them; elements it does not
// know go before the final change record, in the order they came.
void orderProperties(pugi::xml_node properties, PropertyKind kind);

} // namespace host::word::docx
