/*
 * Takes the property elements the model cannot hold out of a document as XML text, and puts them
 * back when the document is written. For reading, keptProperties filters the children of a
 * properties element, while keptShell copies an element's own attributes and chosen children. For
 * writing, addKeptProperties merges the text into what the writer made from the model, and
 * orderProperties then sorts the result. Both directions rank elements by the same tables, so
 * equal properties come out as equal text. Kept properties have no root element around them:
 * parseKept reads them as a row of top-level siblings.
 */
#include "host/word/docx/kept_properties.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace host::word::docx {

namespace {

// Children in schema order; the change record that closes each list comes last.
constexpr std::string_view kRunOrder[] = {"w:ins",
                                          "w:del",
                                          "w:moveFrom",
                                          "w:moveTo",
                                          "w:rStyle",
                                          "w:rFonts",
                                          "w:b",
                                          "w:bCs",
                                          "w:i",
                                          "w:iCs",
                                          "w:caps",
                                          "w:smallCaps",
                                          "w:strike",
                                          "w:dstrike",
                                          "w:outline",
                                          "w:shadow",
                                          "w:emboss",
                                          "w:imprint",
                                          "w:noProof",
                                          "w:snapToGrid",
                                          "w:vanish",
                                          "w:webHidden",
                                          "w:color",
                                          "w:spacing",
                                          "w:w",
                                          "w:kern",
                                          "w:position",
                                          "w:sz",
                                          "w:szCs",
                                          "w:highlight",
                                          "w:u",
                                          "w:effect",
                                          "w:bdr",
                                          "w:shd",
                                          "w:fitText",
                                          "w:vertAlign",
                                          "w:rtl",
                                          "w:cs",
                                          "w:em",
                                          "w:lang",
                                          "w:eastAsianLayout",
                                          "w:specVanish",
                                          "w:oMath",
                                          "w:rPrChange"};

// A name can rank differently from table to table: w:spacing follows w:color in a run but
// w:snapToGrid in a paragraph, so each kind needs its own list.
constexpr std::string_view kParagraphOrder[] = {"w:pStyle",
                                                "w:keepNext",
                                                "w:keepLines",
                                                "w:pageBreakBefore",
                                                "w:framePr",
                                                "w:widowControl",
                                                "w:numPr",
                                                "w:suppressLineNumbers",
                                                "w:pBdr",
                                                "w:shd",
                                                "w:tabs",
                                                "w:suppressAutoHyphens",
                                                "w:kinsoku",
                                                "w:wordWrap",
                                                "w:overflowPunct",
                                                "w:topLinePunct",
                                                "w:autoSpaceDE",
                                                "w:autoSpaceDN",
                                                "w:bidi",
                                                "w:adjustRightInd",
                                                "w:snapToGrid",
                                                "w:spacing",
                                                "w:ind",
                                                "w:contextualSpacing",
                                                "w:mirrorIndents",
                                                "w:suppressOverlap",
                                                "w:jc",
                                                "w:textDirection",
                                                "w:textAlignment",
                                                "w:textboxTightWrap",
                                                "w:outlineLvl",
                                                "w:divId",
                                                "w:cnfStyle",
                                                "w:rPr",
                                                "w:sectPr",
                                                "w:pPrChange"};

constexpr std::string_view kTableOrder[] = {"w:tblStyle",
                                            "w:tblpPr",
                                            "w:tblOverlap",
                                            "w:bidiVisual",
                                            "w:tblStyleRowBandSize",
                                            "w:tblStyleColBandSize",
                                            "w:tblW",
                                            "w:jc",
                                            "w:tblCellSpacing",
                                            "w:tblInd",
                                            "w:tblBorders",
                                            "w:shd",
                                            "w:tblLayout",
                                            "w:tblCellMar",
                                            "w:tblLook",
                                            "w:tblCaption",
                                            "w:tblDescription",
                                            "w:tblPrChange"};

// rankIn takes the last entry of a table for the change record, so a name added here must go
// before w:trPrChange.
constexpr std::string_view kRowOrder[] = {
    "w:cnfStyle", "w:divId",     "w:gridBefore", "w:gridAfter", "w:wBefore",
    "w:wAfter",   "w:cantSplit", "w:trHeight",   "w:tblHeader", "w:tblCellSpacing",
    "w:jc",       "w:hidden",    "w:ins",        "w:del",       "w:trPrChange"};

constexpr std::string_view kCellOrder[] = {
    "w:cnfStyle", "w:tcW",     "w:gridSpan", "w:hMerge",        "w:vMerge",    "w:tcBorders",
    "w:shd",      "w:noWrap",  "w:tcMar",    "w:textDirection", "w:tcFitText", "w:vAlign",
    "w:hideMark", "w:headers", "w:cellIns",  "w:cellDel",       "w:cellMerge", "w:tcPrChange"};

// Known names rank at twice their index, which leaves the odd number just below the last entry
// free for unknown ones. With the 15 names of kRowOrder, w:del at index 13 ranks 26, an unknown
// element 27 and w:trPrChange 28.
template <std::size_t N>
std::size_t rankIn(const std::string_view (&order)[N], std::string_view name) {
  const auto found = std::find(std::begin(order), std::end(order), name);
  // Unknown elements (extensions of later versions) go before the closing change record.
  return found == std::end(order) ? 2 * (N - 1) - 1 : 2 * static_cast<std::size_t>(found - order);
}

std::size_t rankOf(PropertyKind kind, std::string_view name) {
  switch (kind) {
  case PropertyKind::Run:
    return rankIn(kRunOrder, name);
  case PropertyKind::Paragraph:
    return rankIn(kParagraphOrder, name);
  case PropertyKind::Table:
    return rankIn(kTableOrder, name);
  case PropertyKind::Row:
    return rankIn(kRowOrder, name);
  case PropertyKind::Cell:
    return rankIn(kCellOrder, name);
  }
  // Reached only for a value outside the enumeration. Every name then ranks the same, and the
  // stable sort changes nothing.
  return 0;
}

// Sorts the handles only; the tree they point into stays as it was. The sort has to be stable
// because unknown elements share one rank, as do repeated names, and these must keep the order
// they came in.
void inSchemaOrder(std::vector<pugi::xml_node> &nodes, PropertyKind kind) {
  std::stable_sort(nodes.begin(), nodes.end(),
                   [kind](const pugi::xml_node &a, const pugi::xml_node &b) {
                     return rankOf(kind, a.name()) < rankOf(kind, b.name());
                   });
}

// True when a modelled element may hold more than the value the model takes from it.
bool mayHoldMore(const pugi::xml_node &element) {
  // A w:lang with nothing but w:val gives false, which spares keptProperties a copy. With
  // w:eastAsia beside it the answer is true, as it is for a single attribute of another name or
  // for any child. An element with neither attributes nor children gives false.
  const pugi::xml_attribute first = element.first_attribute();
  return element.first_child() ||
         (first && (first.next_attribute() || std::string_view(first.name()) != "w:val"));
}

bool isEmptyElement(const pugi::xml_node &element) {
  return !element.first_attribute() && !element.first_child();
}

// The elements of which the model holds a part and the writer writes that part itself.
bool heldInPart(std::string_view name) {
  // Both directions depend on this list: keptProperties keeps a remainder only for these names,
  // and addKeptProperties merges only these into an element already written. For any other name
  // the written element stands and the kept one is dropped.
  return name == "w:rFonts" || name == "w:lang" || name == "w:tcBorders";
}

// Attributes by name, so that what remains of equal elements is equal text whatever order the
// writer merged them in.
void sortAttributes(pugi::xml_node element) {
  // Names and values are copied out first, because the loop below removes the attributes they
  // belong to. An element with w:hAnsi before w:ascii ends up with w:ascii first.
  std::vector<std::pair<std::string, std::string>> attributes;
  for (pugi::xml_attribute attribute : element.attributes())
    attributes.emplace_back(attribute.name(), attribute.value());
  std::sort(attributes.begin(), attributes.end());
  while (element.first_attribute())
    element.remove_attribute(element.first_attribute());
  for (const auto &[name, value] : attributes)
    element.append_attribute(name.c_str()) = value.c_str();
}

// Kept attributes win: the reader kept only those that differ from what the model holds.
void takeIn(pugi::xml_node written, const pugi::xml_node &kept) {
  // An attribute present on both sides gets the kept value, and the others are added.
  for (pugi::xml_attribute attribute : kept.attributes()) {
    pugi::xml_attribute existing = written.attribute(attribute.name());
    (existing ? existing : written.append_attribute(attribute.name())).set_value(attribute.value());
  }
  // Children are appended without a search for one of the same name, so if both sides hold such a
  // child, both stay.
  for (pugi::xml_node child : kept.children())
    written.append_copy(child);
}

// Appends the XML of `node` to `xml`, straight into the string.
void appendElement(std::string &xml, const pugi::xml_node &node) {
  // pugixml hands its output to a writer object and may do so in several chunks, so each call
  // appends to what is there.
  struct Appender : pugi::xml_writer {
    explicit Appender(std::string &xml) : xml(xml) {}
    std::string &xml;
    void write(const void *data, std::size_t size) override {
      xml.append(static_cast<const char *>(data), size);
    }
  } out(xml);
  // Raw format adds no indentation or line breaks, so the text depends on the nodes alone and can
  // be compared.
  node.print(out, "", pugi::format_raw);
}

} // namespace

bool parseKept(pugi::xml_document &parsed, const std::string &xml) {
  // By default pugixml drops text made of whitespace only; the extra flag keeps it where it is the
  // sole child of its element. Empty text answers false without a parse.
  return !xml.empty() && parsed.load_buffer(xml.data(), xml.size(),
                                            pugi::parse_default | pugi::parse_ws_pcdata_single);
}

std::string keptElement(const pugi::xml_node &node) {
  std::string xml;
  if (node)
    appendElement(xml, node);
  return xml;
}

std::string keptProperties(const pugi::xml_node &properties, PropertyKind kind,
                           bool (*modelled)(const pugi::xml_node &property),
                           void (*removeModelled)(pugi::xml_node copy)) {
  // Most properties elements hold only what the model holds, or are missing.
  if (!properties.first_child())
    return {};
  // These are handles, not copies. They point into the source tree or into `remainders`, so both
  // must live until the elements are printed below.
  std::vector<pugi::xml_node> kept;
  std::optional<pugi::xml_document> remainders; // made for the few that need one
  for (pugi::xml_node child : properties.children()) {
    // Text and comments between the properties are not kept.
    if (child.type() != pugi::node_element)
      continue;
    // An element the model lacks is kept whole, and one it holds is dropped unless a part of it
    // may be left over. Say w:rFonts carries w:ascii and w:cs, and `removeModelled` strips
    // w:ascii: a w:rFonts with w:cs alone is kept. Without `removeModelled` no remainder is ever
    // made.
    if (!modelled(child)) {
      kept.push_back(child);
    } else if (removeModelled && heldInPart(child.name()) && mayHoldMore(child)) {
      if (!remainders)
        remainders.emplace();
      pugi::xml_node remainder = remainders->append_copy(child);
      removeModelled(remainder);
      sortAttributes(remainder);
      // Nothing left means the model holds the whole element. Keeping an empty one would make the
      // text differ from that of equal properties without it.
      if (!isEmptyElement(remainder))
        kept.push_back(remainder);
    }
  }
  inSchemaOrder(kept, kind);
  std::string xml;
  for (const pugi::xml_node &child : kept)
    appendElement(xml, child);
  return xml;
}

void addKeptProperties(pugi::xml_node properties, const std::string &keptXml) {
  pugi::xml_document parsed;
  if (!parseKept(parsed, keptXml))
    return;
  // Filled before anything is appended, so kept elements are matched against the writer's own
  // only: two kept elements of one name the writer did not write are both added. If the writer's
  // elements repeat a name, emplace keeps the first.
  std::map<std::string, pugi::xml_node> written;
  for (pugi::xml_node child : properties.children())
    written.emplace(child.name(), child);
  for (pugi::xml_node child : parsed.children()) {
    if (child.type() != pugi::node_element)
      continue;
    // Elements added here land at the end, even behind a change record, so orderProperties has to
    // run afterwards to restore the schema's order.
    const auto found = written.find(child.name());
    if (found == written.end())
      properties.append_copy(child);
    else if (heldInPart(child.name()))
      takeIn(found->second, child);
  }
}

void orderProperties(pugi::xml_node properties, PropertyKind kind) {
  // The handles are gathered first, since moving a child during the walk over its siblings would
  // upset the walk. Moving each one to the end in sorted order then leaves the whole list sorted:
  // from w:jc, w:pStyle the first move takes w:pStyle to the end, the second w:jc.
  std::vector<pugi::xml_node> children;
  for (pugi::xml_node child : properties.children())
    children.push_back(child);
  inSchemaOrder(children, kind);
  for (pugi::xml_node child : children)
    properties.append_move(child);
}

std::string keptShell(const pugi::xml_node &element,
                      std::initializer_list<std::string_view> children,
                      std::initializer_list<std::string_view> leftOut) {
  auto listed = [](std::initializer_list<std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  auto wanted = [&](const pugi::xml_node &child) { return listed(children, child.name()); };
  // Most elements of a body have nothing to keep: spare them a document of their own.
  if (!element.first_attribute() && (children.size() == 0 || !element.find_child(wanted)))
    return {};
  // The copy needs a document of its own because it differs from the source element, which must
  // not change.
  pugi::xml_document shell;
  pugi::xml_node copy = shell.append_child(element.name());
  for (pugi::xml_attribute attribute : element.attributes())
    if (!listed(leftOut, attribute.name()))
      copy.append_copy(attribute);
  for (pugi::xml_node child : element.children())
    if (wanted(child))
      copy.append_copy(child);
  // The early return above does not look at `leftOut`, so an element whose attributes were all
  // left out gets as far as this with a bare copy. It gives empty text as well.
  return isEmptyElement(copy) ? std::string() : keptElement(copy);
}

pugi::xml_node appendFromShell(pugi::xml_node parent, const char *name,
                               const std::string &shellXml) {
  // The element is made whether or not there is a shell, and its name comes from `name`, not from
  // the kept text. With empty or malformed text it stays bare.
  pugi::xml_node element = parent.append_child(name);
  pugi::xml_document parsed;
  if (parseKept(parsed, shellXml))
    takeIn(element, parsed.first_child());
  return element;
}

void addShellAttributes(pugi::xml_node element, const std::string &shellXml) {
  // Here a value already on the element stays, unlike in takeIn, where the kept one wins. Children
  // in the shell are ignored.
  pugi::xml_document parsed;
  if (!parseKept(parsed, shellXml))
    return;
  // The names held so far, in a set: one element may carry a great many attributes.
  std::unordered_set<std::string_view> held;
  // The set holds views of names that belong to `element` or `parsed`, and both outlive it.
  for (pugi::xml_attribute attribute : element.attributes())
    held.insert(attribute.name());
  for (pugi::xml_attribute attribute : parsed.first_child().attributes())
    if (held.insert(attribute.name()).second)
      element.append_copy(attribute);
}

} // namespace host::word::docx
