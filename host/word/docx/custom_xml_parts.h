// Custom XML parts: each an item (customXml/itemN.xml) that the main document part relates, with
// its item properties (customXml/itemPropsN.xml) related from the item. Read into the model in
// the order of the main part's relationships, and written back from it in place of every part
// the package related before, so that a part deleted from the model leaves nothing behind.
//
// Decisions where the file may be anything:
// - A relationship counts only when it reaches a part of plain XML type other than the main part,
//   and only item properties of their own type go with an item: a relationship that points at a
//   part of another kind is left alone, with that part.
// - An item the package does not hold (or one outside it) is skipped, and its relationship goes
//   at the next save. An item larger than the package's limit for one stays in the package as it
//   is, related as before, and is not read; the others count against the memory budget as every
//   part does.
// - An item is UTF-8 unless a byte order mark says UTF-16; its text is kept as read. A text that
//   is not one well-formed element (or that declares a document type, or nests deeper than the
//   package's limit) is kept as it is, in no namespace.
// - An item without item properties, or whose item id is no GUID or repeats an earlier one, is
//   given a new id.
// - Items are written as UTF-8; an XML declaration naming another encoding is made to say UTF-8.
#pragma once

#include "host/word/docx/docx_content.h"
#include "host/word/docx/package.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace host::word::docx {

void readCustomXmlParts(Package &package, DocxContent &content);
void writeCustomXmlParts(Package &package, const DocxContent &content);

// The items the main part relates, which the other readers of a package leave as they are.
std::set<std::string> customXmlItems(const Package &package);

// The namespace URI of the root element of `xml`; nullopt when the text is not one well-formed
// element, declares a document type or nests deeper than `maxDepth`.
std::optional<std::u16string> customXmlNamespace(std::u16string_view xml, unsigned maxDepth);

// A new item id, "{GUID}".
std::string newCustomXmlItemId();

} // namespace host::word::docx
