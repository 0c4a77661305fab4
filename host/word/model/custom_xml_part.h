// A custom XML part: data a program keeps in a document, out of every view, that other word
// processors keep when they save. The document holds its parts in order; the object model hands
// them out as CustomXMLParts.
#pragma once

#include <string>

namespace host::word {

struct CustomXmlPart {
  // The part's text as stored, without a byte order mark.
  std::u16string xml;
  // The namespace URI of the root element; empty for a root in no namespace and for a text that
  // is not well-formed XML, which is kept as it is.
  std::u16string namespaceUri;
  // "{GUID}", unique among the document's parts: what the package's item properties call it.
  std::string itemId;
  bool operator==(const CustomXmlPart &) const = default;
};

} // namespace host::word
