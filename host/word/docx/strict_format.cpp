/*
 * Tells names of the Strict format by their common prefix and maps them to transitional ones:
 * namespaces through a table of whole names, relationship types by swapping the prefix. Both
 * mappings hand back a name from outside the Strict format unchanged. The conversion of a package
 * walks its parts, has those that carry the Strict prefix near their start parsed, and edits the
 * main part's root once at least one was found.
 */
#include "host/word/docx/strict_format.h"

#include "host/word/docx/custom_xml_parts.h"
#include "host/word/docx/package.h"

#include <set>

namespace host::word::docx {

namespace {

constexpr std::string_view kStrictRoot = "http://purl.oclc.org/ooxml/";
// The closing slash matters: the relationships namespace itself has none, so it does not match
// here and is mapped through kNamespaces.
constexpr std::string_view kStrictRelationships =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/";
constexpr std::string_view kTransitionalRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The transitional side is spelled out in full because swapping a prefix would not do:
// "officeDocument/extendedProperties" ends in "extended-properties" on the other side.
struct NamespacePair {
  std::string_view strict; // below kStrictRoot
  std::string_view transitional;
};

constexpr NamespacePair kNamespaces[] = {
    {"wordprocessingml/main", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"officeDocument/relationships",
     "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"officeDocument/math", "http://schemas.openxmlformats.org/officeDocument/2006/math"},
    {"officeDocument/sharedTypes",
     "http://schemas.openxmlformats.org/officeDocument/2006/sharedTypes"},
    {"officeDocument/extendedProperties",
     "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"},
    {"officeDocument/customProperties",
     "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"},
    {"officeDocument/docPropsVTypes",
     "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"},
    {"officeDocument/customXml", "http://schemas.openxmlformats.org/officeDocument/2006/customXml"},
    {"officeDocument/bibliography",
     "http://schemas.openxmlformats.org/officeDocument/2006/bibliography"},
    {"drawingml/main", "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {"drawingml/wordprocessingDrawing",
     "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {"drawingml/picture", "http://schemas.openxmlformats.org/drawingml/2006/picture"},
    {"drawingml/chart", "http://schemas.openxmlformats.org/drawingml/2006/chart"},
    {"drawingml/chartDrawing", "http://schemas.openxmlformats.org/drawingml/2006/chartDrawing"},
    {"drawingml/diagram", "http://schemas.openxmlformats.org/drawingml/2006/diagram"},
    {"drawingml/lockedCanvas", "http://schemas.openxmlformats.org/drawingml/2006/lockedCanvas"},
    {"drawingml/compatibility", "http://schemas.openxmlformats.org/drawingml/2006/compatibility"},
    {"spreadsheetml/main", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
    {"presentationml/main", "http://schemas.openxmlformats.org/presentationml/2006/main"},
    {"schemaLibrary/main", "http://schemas.openxmlformats.org/schemaLibrary/2006/main"},
};

// Relationship types whose transitional name is spelled differently.
constexpr std::pair<std::string_view, std::string_view> kRenamedTypes[] = {
    {"extendedProperties", "extended-properties"},
    {"customProperties", "custom-properties"},
};

// A part declares the namespaces it uses on its root element, at its start: only that much of
// a part is looked at, and a large part held deflated inflated no further for it.
constexpr std::size_t kDeclarationsWithin = 64 * 1024;

bool isXmlType(const std::string &contentType) {
  return contentType.ends_with("+xml") || contentType.ends_with("/xml");
}

} // namespace

bool isStrictName(std::string_view uri) { return uri.starts_with(kStrictRoot); }

std::string transitionalNamespace(std::string_view uri) {
  if (!isStrictName(uri))
    return std::string(uri);
  const std::string_view rest = uri.substr(kStrictRoot.size());
  for (const NamespacePair &pair : kNamespaces)
    if (rest == pair.strict)
      return std::string(pair.transitional);
  // Empty tells the caller that the name is Strict but not in the table; the rest of the name must
  // match an entry exactly, not just begin like one.
  return {};
}

// Unlike a namespace, a type missing from the table is not refused: "styles" keeps its name under
// the new prefix, while "customProperties" becomes "custom-properties".
std::string transitionalRelationshipType(std::string_view type) {
  if (!type.starts_with(kStrictRelationships))
    return std::string(type);
  std::string_view name = type.substr(kStrictRelationships.size());
  // The loop runs on after a match, so no transitional spelling may equal the strict spelling of a
  // later pair, or the name would be mapped twice.
  for (const auto &[strict, transitional] : kRenamedTypes)
    if (name == strict)
      name = transitional;
  return std::string(kTransitionalRelationships) + std::string(name);
}

void convertStrictParts(Package &package) {
  bool strict = false;
  // Custom XML items are another program's data, whatever namespaces they use.
  const std::set<std::string> items = customXmlItems(package);
  for (const std::string &part : package.partNames()) {
    // The search of the part's content comes last, as it may have to inflate data; the content
    // type and the custom XML set rule out parts more cheaply.
    if (!isXmlType(package.contentTypes().typeOf(part)) || items.count(part) ||
        !package.holds(part, kStrictRoot, kDeclarationsWithin))
      continue;
    package.xml(part);
    strict = true;
  }
  // Without a Strict part the main part is not even parsed here.
  if (!strict)
    return;
  // Any Strict part leads here, not just the main one. Removing an attribute that is absent does
  // nothing in pugixml, so the root needs no check for it.
  const std::string main = package.mainPart();
  pugi::xml_node root = package.xml(main).document_element();
  root.remove_attribute("w:conformance");
}

} // namespace host::word::docx
