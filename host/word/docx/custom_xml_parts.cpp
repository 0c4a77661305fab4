/*
 * Carries custom XML between the package and the model's list of parts. Reading and writing both
 * walk the main part's relationships and apply the same tests of kind and size, so a part that
 * reading passes over for either reason is also left in place by writing. Reading decodes an item
 * to UTF-16, finds its root namespace and settles its id. Writing first clears the old items with
 * their properties and relationships, then adds the model's parts under free numbers.
 */
#include "host/word/docx/custom_xml_parts.h"

#include "host/com/guid.h"
#include "host/word/docx/utf.h"

#include <algorithm>
#include <cctype>

namespace host::word::docx {

namespace {

constexpr const char *kDataStoreUri =
    "http://schemas.openxmlformats.org/officeDocument/2006/customXml";

// Items are plain XML ("application/xml", "text/xml"); every part of the document's own has a
// type of its kind ("...+xml").
bool isItemType(const std::string &type) {
  return type.ends_with("/xml") && type.find('+') == std::string::npos;
}

// Whether `part`, which a custom XML relationship of the main part `main` reaches, is an item.
bool isItem(const Package &package, const std::string &main, const std::string &part) {
  // Without the first test, a main part of plain XML type that relates itself would be read as an
  // item and removed at the next save.
  return part != main && isItemType(package.contentTypes().typeOf(part));
}

// The item `relationship` of the main part `main` reaches, or "" when it is none.
std::string itemOf(const Package &package, const std::string &main,
                   const Relationship &relationship) {
  if (relationship.type != reltype::kCustomXml || relationship.external)
    return {};
  const std::string part = resolveTarget(main, relationship.target);
  return !part.empty() && package.hasPart(part) && isItem(package, main, part) ? part
                                                                               : std::string();
}

// An item exactly at the limit still counts as readable. Reader and writer must share this test:
// if the writer used a lower limit or none, it would keep or remove items differently from what
// the model holds.
bool tooLarge(const Package &package, const std::string &part) {
  return package.partSize(part) > package.limits().maxCustomXmlPart;
}

// The item properties of `item`, or "" when it has none.
std::string propertiesOf(const Package &package, const std::string &item) {
  const Relationships *own = package.findRelationships(item);
  const Relationship *found = own ? own->byType(reltype::kCustomXmlProps) : nullptr;
  if (!found || found->external)
    return {};
  // The target is resolved against the item, not the main part. A part of another type gives "",
  // which also keeps the writer from removing it along with the item.
  const std::string part = resolveTarget(item, found->target);
  if (part.empty() || !package.hasPart(part) ||
      package.contentTypes().typeOf(part) != contenttype::kCustomXmlProperties)
    return {};
  return part;
}

// Decodes by byte order mark, which is itself dropped; without one the bytes are taken as UTF-8.
// For UTF-16 the pairs start after the two mark bytes, and an odd byte at the end is ignored. The
// bytes 3C 00 after FF FE and 00 3C after FE FF both give 0x003C, "<".
std::u16string itemText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF"))
    return toUtf16(bytes.substr(3));
  const bool little = bytes.starts_with("\xFF\xFE");
  if (!little && !bytes.starts_with("\xFE\xFF"))
    return toUtf16(bytes);
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    text.push_back(static_cast<char16_t>(little ? first | second << 8 : first << 8 | second));
  }
  return text;
}

bool sameLetters(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Converts to UTF-8 and corrects only the encoding name inside a leading declaration:
// encoding="utf-16" becomes encoding="UTF-8", and everything around it stays. A declaration
// without an encoding is returned unchanged.
std::string itemBytes(std::u16string_view xml) {
  std::string bytes = toUtf8(xml);
  // A text read as UTF-16, or handed over as such, may say so in its declaration.
  if (!bytes.starts_with("<?xml"))
    return bytes;
  const std::size_t end = bytes.find("?>");
  // The search covers the whole text, so a match past "?>" is content, not part of the
  // declaration, and must not be edited.
  const std::size_t name = bytes.find("encoding");
  if (end == std::string::npos || name == std::string::npos || name > end)
    return bytes;
  const std::size_t open = bytes.find_first_of("\"'", name);
  const std::size_t close = open == std::string::npos ? open : bytes.find(bytes[open], open + 1);
  if (close == std::string::npos || close > end)
    return bytes;
  // Letter case is ignored, so a declaration that says "utf-8" keeps its spelling.
  if (!sameLetters(std::string_view(bytes).substr(open + 1, close - open - 1), "UTF-8"))
    bytes.replace(open + 1, close - open - 1, "UTF-8");
  return bytes;
}

// Gives "" when the properties are absent, too large, malformed or without an id; the caller then
// makes a new one.
std::string readItemId(Package &package, const std::string &item) {
  const std::string part = propertiesOf(package, item);
  if (part.empty() || tooLarge(package, part))
    return {};
  pugi::xml_document document;
  const std::string bytes = package.bytes(part);
  {
    ChargedXmlTrees charged(package.memoryBudget());
    const bool parsed =
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    // Checked before the parse result, so that a refused budget is reported as such and not taken
    // for a malformed part.
    if (charged.refused())
      package.memoryBudget().refuse("part " + part);
    if (!parsed)
      return {};
  }
  for (const pugi::xml_attribute attribute : document.document_element().attributes()) {
    // pugixml does not resolve namespaces, so the attribute is matched by local name under
    // whatever prefix the file chose.
    const std::string_view name = attribute.name();
    if (name == "itemID" || name.ends_with(":itemID"))
      return attribute.value();
  }
  return {};
}

pugi::xml_node firstElement(pugi::xml_node node) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element)
      return child;
  return {};
}

pugi::xml_node nextElement(pugi::xml_node node) {
  for (pugi::xml_node sibling = node.next_sibling(); sibling; sibling = sibling.next_sibling())
    if (sibling.type() == pugi::node_element)
      return sibling;
  return {};
}

// Whether elements nest below `root` deeper than `maxDepth` levels, the root being the first;
// walked without recursion, as the nesting is the file's.
bool nestsDeeper(pugi::xml_node root, unsigned maxDepth) {
  // Depth follows the walk: one more on going to a child, one less on climbing to a parent. For
  // <a><b><c/></b></a> and a limit of 2, a is at 1, b at 2, and c at 3 returns true.
  unsigned depth = 1;
  for (pugi::xml_node node = root; node;) {
    if (depth > maxDepth)
      return true;
    if (pugi::xml_node child = firstElement(node)) {
      node = child;
      ++depth;
      continue;
    }
    // Climbs from a leaf until some ancestor has a next sibling, stopping at the root so that the
    // walk never leaves its subtree.
    while (node != root && !nextElement(node)) {
      node = node.parent();
      --depth;
    }
    node = node == root ? pugi::xml_node() : nextElement(node);
  }
  return false;
}

void writeItem(Package &package, const std::string &main, const CustomXmlPart &part, int &number) {
  std::string item, properties;
  // Both names must be free, so that an item and its properties share a number. If an oversized
  // item1.xml stayed in the package, the first part written becomes item2.xml with itemProps2.xml.
  // The number is the caller's, so the next part searches on from there.
  do {
    ++number;
    item = "customXml/item" + std::to_string(number) + ".xml";
    properties = "customXml/itemProps" + std::to_string(number) + ".xml";
  } while (package.hasPart(item) || package.hasPart(properties));
  package.setBytes(item, itemBytes(part.xml), contenttype::kXml);
  pugi::xml_node root = package.createXml(properties, contenttype::kCustomXmlProperties)
                            .append_child("ds:datastoreItem");
  root.append_attribute("ds:itemID") = part.itemId.c_str();
  root.append_attribute("xmlns:ds") = kDataStoreUri;
  pugi::xml_node references = root.append_child("ds:schemaRefs");
  // A part in no namespace gets an empty ds:schemaRefs element.
  if (!part.namespaceUri.empty())
    references.append_child("ds:schemaRef").append_attribute("ds:uri") =
        xmlText(part.namespaceUri).c_str();
  package.relationships(item).add(reltype::kCustomXmlProps, targetFor(item, properties));
  package.relationships(main).add(reltype::kCustomXml, targetFor(main, item));
}

} // namespace

// An empty result and nullopt differ: empty means a well-formed element in no namespace, nullopt a
// text that is refused. The length is passed to the parser in bytes, two for each UTF-16 unit.
std::optional<std::u16string> customXmlNamespace(std::u16string_view xml, unsigned maxDepth) {
  pugi::xml_document document;
  // As a fragment, so that text beside the root is kept and refused below rather than skipped.
  constexpr unsigned kOptions = pugi::parse_default | pugi::parse_doctype | pugi::parse_fragment;
  if (!document.load_buffer(xml.data(), xml.size() * sizeof(char16_t), kOptions,
                            pugi::encoding_utf16))
    return std::nullopt;
  pugi::xml_node root;
  for (pugi::xml_node child : document.children()) {
    const pugi::xml_node_type type = child.type();
    // A second element falls through to the next test and is refused there, as are text and a
    // document type. Comments and processing instructions may stand beside the root.
    if (type == pugi::node_element && !root)
      root = child;
    else if (type != pugi::node_comment && type != pugi::node_pi && type != pugi::node_declaration)
      return std::nullopt;
  }
  if (!root || nestsDeeper(root, maxDepth))
    return std::nullopt;
  const std::string_view name = root.name();
  const std::size_t colon = name.find(':');
  // A root named "a:b" is looked up as "xmlns:a", an unprefixed one as "xmlns". The root's own
  // attributes suffice, since no element above it could declare the prefix.
  const std::string declaration =
      colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
  const pugi::xml_attribute uri = root.attribute(declaration.c_str());
  // A prefix without a declaration makes the text invalid, while an unprefixed root without one is
  // simply in no namespace.
  if (!uri && colon != std::string_view::npos)
    return std::nullopt;
  return toUtf16(uri.value());
}

std::string newCustomXmlItemId() {
  host::com::GUID guid{};
  (void)host::com::CoCreateGuid(&guid);
  return host::com::guidToText(guid);
}

std::set<std::string> customXmlItems(const Package &package) {
  // As a set, it lists an item once even when several relationships reach it.
  std::set<std::string> items;
  const std::string main = package.mainPart();
  if (const Relationships *relationships = package.findRelationships(main))
    for (const Relationship &relationship : relationships->all())
      if (std::string item = itemOf(package, main, relationship); !item.empty())
        items.insert(std::move(item));
  return items;
}

void readCustomXmlParts(Package &package, DocxContent &content) {
  const std::string main = package.mainPart();
  const Relationships *relationships = package.findRelationships(main);
  if (!relationships)
    return;
  std::set<std::string> ids;
  for (const Relationship &relationship : relationships->all()) {
    const std::string item = itemOf(package, main, relationship);
    if (item.empty() || tooLarge(package, item))
      continue;
    MemoryBudget &budget = package.memoryBudget();
    // The text costs two bytes a character in the model, and as much again in the add-in's copy.
    budget.charge(std::uint64_t{4} * package.partSize(item), "part " + item);
    CustomXmlPart part;
    part.xml = itemText(package.bytes(item));
    {
      ChargedXmlTrees charged(budget);
      const std::optional<std::u16string> uri =
          customXmlNamespace(part.xml, package.limits().maxXmlDepth);
      // Must come before the namespace is used: a parse that failed for want of budget would
      // otherwise pass for a text in no namespace.
      if (charged.refused())
        budget.refuse("part " + item);
      part.namespaceUri = uri.value_or(std::u16string());
    }
    part.itemId = readItemId(package, item);
    // Duplicates are compared by the parsed GUID put back into text, so a difference in spelling
    // alone does not make two ids distinct. An id that passes is kept as the file spelled it.
    const std::optional<host::com::GUID> guid = host::com::guidFromText(part.itemId);
    if (!guid || !ids.insert(host::com::guidToText(*guid)).second)
      part.itemId = newCustomXmlItemId();
    content.customXmlParts.push_back(std::move(part));
  }
}

void writeCustomXmlParts(Package &package, const DocxContent &content) {
  const std::string main = package.mainPart();
  Relationships &relationships = package.relationships(main);
  // Ids are gathered here and removed after the loop, because removing relationships while
  // iterating over them would disturb the walk.
  std::set<std::string> dropped;
  for (const Relationship &relationship : relationships.all()) {
    if (relationship.type != reltype::kCustomXml || relationship.external)
      continue;
    const std::string part = resolveTarget(main, relationship.target);
    // One to a part that is not there goes, so that the saved package points nowhere it lacks.
    const bool missing = part.empty() || !package.hasPart(part);
    // A part of another kind, or one too large to have been read, keeps both itself and its
    // relationship, as the model has nothing to replace it with.
    if (!missing && (!isItem(package, main, part) || tooLarge(package, part)))
      continue;
    dropped.insert(relationship.id);
    if (missing)
      continue;
    // The properties are found through the item's own relationships, so they are looked up and
    // removed before the item. A second relationship to the same item then finds it missing and is
    // only dropped.
    if (const std::string properties = propertiesOf(package, part); !properties.empty())
      package.removePart(properties);
    package.removePart(part);
  }
  relationships.remove(dropped);
  // Numbering starts after the old parts are gone, so their names are free again: with item1.xml
  // to item3.xml removed and no other names taken, the model's first part becomes item1.xml.
  // Relationships are added in model order, which is the order the next read follows.
  int number = 0;
  for (const CustomXmlPart &part : content.customXmlParts)
    writeItem(package, main, part, number);
}

} // namespace host::word::docx
