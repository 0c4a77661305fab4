#include "host/word/docx/kept_properties.h"

#include <algorithm>
#include <set>
#include <sstream>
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

constexpr std::string_view kRowOrder[] = {
    "w:cnfStyle", "w:divId",     "w:gridBefore", "w:gridAfter", "w:wBefore",
    "w:wAfter",   "w:cantSplit", "w:trHeight",   "w:tblHeader", "w:tblCellSpacing",
    "w:jc",       "w:hidden",    "w:ins",        "w:del",       "w:trPrChange"};

constexpr std::string_view kCellOrder[] = {
    "w:cnfStyle", "w:tcW",     "w:gridSpan", "w:hMerge",        "w:vMerge",    "w:tcBorders",
    "w:shd",      "w:noWrap",  "w:tcMar",    "w:textDirection", "w:tcFitText", "w:vAlign",
    "w:hideMark", "w:headers", "w:cellIns",  "w:cellDel",       "w:cellMerge", "w:tcPrChange"};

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
  return 0;
}

void inSchemaOrder(std::vector<pugi::xml_node> &nodes, PropertyKind kind) {
  std::stable_sort(nodes.begin(), nodes.end(),
                   [kind](const pugi::xml_node &a, const pugi::xml_node &b) {
                     return rankOf(kind, a.name()) < rankOf(kind, b.name());
                   });
}

} // namespace

std::string keptElement(const pugi::xml_node &node) {
  if (!node)
    return {};
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

std::string keptProperties(const pugi::xml_node &properties, PropertyKind kind,
                           bool (*modelled)(const pugi::xml_node &property)) {
  std::vector<pugi::xml_node> kept;
  for (pugi::xml_node child : properties.children())
    if (child.type() == pugi::node_element && !modelled(child))
      kept.push_back(child);
  inSchemaOrder(kept, kind);
  std::string xml;
  for (const pugi::xml_node &child : kept)
    xml += keptElement(child);
  return xml;
}

void addKeptProperties(pugi::xml_node properties, const std::string &keptXml) {
  if (keptXml.empty())
    return;
  std::set<std::string> written;
  for (pugi::xml_node child : properties.children())
    written.insert(child.name());
  pugi::xml_document parsed;
  if (!parsed.load_buffer(keptXml.data(), keptXml.size(),
                          pugi::parse_default | pugi::parse_ws_pcdata_single))
    return;
  for (pugi::xml_node child : parsed.children())
    if (child.type() == pugi::node_element && !written.count(child.name()))
      properties.append_copy(child);
}

void orderProperties(pugi::xml_node properties, PropertyKind kind) {
  std::vector<pugi::xml_node> children;
  for (pugi::xml_node child : properties.children())
    children.push_back(child);
  inSchemaOrder(children, kind);
  for (pugi::xml_node child : children)
    properties.append_move(child);
}

} // namespace host::word::docx
