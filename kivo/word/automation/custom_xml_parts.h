// Automation operations on the active document's custom XML parts: XML the system keeps in a
// document where no view shows it and other word processors keep it when they save.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <vector>

// The XML of the active document's custom XML parts whose root element is in the namespace, in
// the document's order.
[[nodiscard]] std::vector<KivoString> customXmlPartsOf(const KivoString &namespaceUri);
// Adds a part holding the XML to the active document; false when it is not well-formed XML.
[[nodiscard]] bool addCustomXmlPart(const KivoString &xml);
// Deletes the active document's parts whose root element is in the namespace.
void deleteCustomXmlParts(const KivoString &namespaceUri);
