/*
 * Turns a record of hidden regions into XML text and back. Writing builds the string by hand, one
 * range element per region with its two places and its own hidden spans. Reading parses with
 * pugixml, checks the root's local name and lets the version attribute choose between a line-based
 * and an element-based reader. Both readers are strict: one malformed region, number or place
 * drops the whole record, so a caller gets complete data or nothing. A place's text passes two
 * layers, backslash escapes inside XML escapes, and reading undoes them in reverse order.
 */
#include "kivo/generation/hidden_record.h"

#include "host/win32/byte_escapes.h"

#include <charconv>
#include <string_view>

#include <pugixml.hpp>

namespace {

constexpr std::string_view kRootName = "hidden";
// Version 1 kept a line of text per region in the root's character data.
constexpr std::string_view kLineKind = "region";
// Also the separator between a span's bounds. The two uses do not clash, because a real span has
// digits on both sides of it.
constexpr char kNoSpans = '-';

// A comment's text may hold any character: tabs and line ends would break the line apart, and
// the other control characters are not allowed in XML.
constexpr host::win32::ByteEscapes kTextEscapes{.mark = '\\',
                                                .hexLead = "x",
                                                .shortBytes = "\\\t\n\r",
                                                .shortLetters = "\\tnr",
                                                .reserved = ""};

std::string escapedText(const std::string &text) {
  return host::win32::escapeBytes(text, kTextEscapes);
}

std::optional<std::string> unescapedText(std::string_view text) {
  return host::win32::unescapeBytes(text, kTextEscapes);
}

// Accepts plain decimal digits that fill the whole text. Empty text, "12x", " 12", "+3", "-1" and
// a value too large for int all give nothing, so callers need no range check against zero.
std::optional<int> number(std::string_view text) {
  int value = 0;
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || rest != text.data() + text.size() || value < 0) {
    return std::nullopt;
  }
  return value;
}

// Keeps empty parts and returns at least one part: "a,,b" gives "a", "", "b", and empty text gives
// one empty part. That lets callers check field counts exactly. The parts are views into the given
// text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
    if (at == std::string_view::npos) {
      return parts;
    }
    // With a separator at the very end, start equals the size here; the next round finds nothing
    // more and adds the empty last part.
    start = at + 1;
  }
}

// Reads spans such as "0-3,5-9", measured from the region's start. With length 9 this gives (0,3)
// and (5,9); with length 8 the second span runs past the region and everything is refused. An
// empty field is refused too, as having no spans is written with the lone mark.
std::optional<std::vector<std::pair<int, int>>> spans(std::string_view text, int length) {
  std::vector<std::pair<int, int>> out;
  if (text.size() == 1 && text[0] == kNoSpans) {
    return out;
  }
  for (const std::string_view span : split(text, ',')) {
    const std::vector<std::string_view> bounds = split(span, '-');
    if (bounds.size() != 2) {
      return std::nullopt;
    }
    const std::optional<int> from = number(bounds[0]);
    const std::optional<int> to = number(bounds[1]);
    // Spans must be non-empty, inside the region and in ascending order without overlap. Touching
    // is allowed: "0-3,3-5" passes, "0-3,2-5" does not.
    if (!from || !to || *from >= *to || *to > length ||
        (!out.empty() && *from < out.back().second)) {
      return std::nullopt;
    }
    out.emplace_back(*from, *to);
  }
  return out;
}

// Reads one version 1 line of six tab-separated fields: kind, anchor, offset, length, spans, text.
// For example, region, 3, 0, 12, 2-5, Check is a region of length 12 starting at distance 0 from
// comment 3, with 2 to 5 hidden beforehand. Tabs within the text are escaped, so they cannot
// change the field count.
std::optional<KivoHiddenRegion> regionOf(std::string_view line) {
  const std::vector<std::string_view> fields = split(line, '\t');
  if (fields.size() != 6 || fields[0] != kLineKind) {
    return std::nullopt;
  }
  const std::optional<int> anchor = number(fields[1]);
  const std::optional<int> offset = number(fields[2]);
  const std::optional<int> length = number(fields[3]);
  const std::optional<std::string> text = unescapedText(fields[5]);
  // Anchor 0 is the document's start, where no comment stands, so text beside it contradicts the
  // line.
  if (!anchor || !offset || !length || !text || (*anchor == 0 && !text->empty())) {
    return std::nullopt;
  }
  std::optional<std::vector<std::pair<int, int>>> own = spans(fields[4], *length);
  if (!own) {
    return std::nullopt;
  }
  KivoHiddenRegion region;
  region.from = {KivoString(), KivoString(*text), *anchor, *offset};
  // Marks the end place as absent; the command count likewise keeps its default of -1.
  region.to.occurrence = -1;
  region.length = *length;
  region.ownHidden = std::move(*own);
  return region;
}

// Drops a namespace prefix, so "k:hidden" and "hidden" compare equal when another program has
// rewritten the prefixes. The view points into the parsed document.
std::string_view localName(const pugi::xml_node &node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::optional<int> attributeNumber(const pugi::xml_node &node, const char *name) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) {
    return std::nullopt;
  }
  return number(attribute.value());
}

std::optional<KivoHiddenRecord> versionOne(const pugi::xml_node &root) {
  KivoHiddenRecord record;
  record.version = 1;
  const std::optional<int> comments = attributeNumber(root, "comments");
  if (!comments) {
    return std::nullopt;
  }
  record.comments = *comments;
  std::string content;
  for (const pugi::xml_node &child : root.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      // The lines may be spread over several text and CDATA nodes, so they are joined before
      // splitting; a line may even continue from one node into the next.
      content += child.value();
    } else if (child.type() != pugi::node_comment && child.type() != pugi::node_pi) {
      return std::nullopt;
    }
  }
  for (std::string_view line : split(content, '\n')) {
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    // Another program may indent the lines.
    const std::size_t start = line.find_first_not_of(" \t");
    // Only leading blanks are removed. A region with empty text ends in a tab, and trimming that
    // would leave five fields instead of six.
    if (start == std::string_view::npos) {
      continue;
    }
    line.remove_prefix(start);
    std::optional<KivoHiddenRegion> region = regionOf(line);
    if (!region) {
      return std::nullopt;
    }
    record.regions.push_back(std::move(*region));
  }
  return record;
}

// Occurrence 0 is the document's start, which has neither keyword nor text.
std::optional<KivoCommandPlace> placeOf(const pugi::xml_node &node) {
  const std::optional<int> occurrence = attributeNumber(node, "occurrence");
  const std::optional<int> offset = attributeNumber(node, "offset");
  const std::string keyword = node.attribute("keyword").value();
  const std::optional<std::string> text = unescapedText(node.attribute("text").value());
  // A keyword must be present exactly when the occurrence is above 0. A missing attribute reads as
  // empty, which fits the start place, written without keyword and text.
  if (!occurrence || !offset || !text || (*occurrence == 0) != keyword.empty() ||
      (*occurrence == 0 && !text->empty())) {
    return std::nullopt;
  }
  return KivoCommandPlace{KivoString(keyword), KivoString(*text), *occurrence, *offset};
}

std::optional<KivoHiddenRegion> rangeOf(const pugi::xml_node &node) {
  KivoHiddenRegion region;
  // Length is read before the children because the own spans are checked against it.
  const std::optional<int> length = attributeNumber(node, "length");
  const std::optional<int> commands = attributeNumber(node, "commands");
  if (!length || !commands) {
    return std::nullopt;
  }
  region.length = *length;
  region.commands = *commands;
  bool from = false;
  bool to = false;
  for (const pugi::xml_node &child : node.children()) {
    if (child.type() == pugi::node_comment || child.type() == pugi::node_pi) {
      continue;
    }
    // The parser is told to keep whitespace-only text, so the indentation between elements turns
    // up here as nodes.
    if (child.type() == pugi::node_pcdata &&
        std::string_view(child.value()).find_first_not_of(" \t\r\n") == std::string_view::npos) {
      continue;
    }
    if (child.type() != pugi::node_element) {
      return std::nullopt;
    }
    const std::string_view name = localName(child);
    // The flags admit one place of each name, in either order; a second "from" or "to" falls
    // through to the refusal at the end.
    if ((name == "from" && !from) || (name == "to" && !to)) {
      std::optional<KivoCommandPlace> place = placeOf(child);
      if (!place) {
        return std::nullopt;
      }
      (name == "from" ? region.from : region.to) = std::move(*place);
      (name == "from" ? from : to) = true;
    } else if (name == "own") {
      const std::optional<int> start = attributeNumber(child, "from");
      const std::optional<int> end = attributeNumber(child, "to");
      if (!start || !end || *start >= *end || *end > region.length ||
          (!region.ownHidden.empty() && *start < region.ownHidden.back().second)) {
        return std::nullopt;
      }
      region.ownHidden.emplace_back(*start, *end);
    } else {
      return std::nullopt;
    }
  }
  if (!from || !to) {
    return std::nullopt;
  }
  return region;
}

std::optional<KivoHiddenRecord> versionTwo(const pugi::xml_node &root) {
  // The version keeps its default of 2 and the comment count stays 0. A root without ranges gives
  // a valid, empty record.
  KivoHiddenRecord record;
  for (const pugi::xml_node &child : root.children()) {
    if (child.type() == pugi::node_comment || child.type() == pugi::node_pi) {
      continue;
    }
    if (child.type() == pugi::node_pcdata &&
        std::string_view(child.value()).find_first_not_of(" \t\r\n") == std::string_view::npos) {
      continue;
    }
    if (child.type() != pugi::node_element || localName(child) != "range") {
      return std::nullopt;
    }
    std::optional<KivoHiddenRegion> region = rangeOf(child);
    if (!region) {
      return std::nullopt;
    }
    record.regions.push_back(std::move(*region));
  }
  return record;
}

void appendAttribute(std::string &out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  // Escaping one character at a time keeps the ampersands added here from being escaped again.
  // Line ends and tabs pass unchanged, and an XML parser would turn them into spaces in an
  // attribute, so free text has to come through escapedText first.
  for (const char c : value) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += c;
    }
  }
  out += '"';
}

void appendPlace(std::string &out, std::string_view name, const KivoCommandPlace &place) {
  out += "  <";
  out += name;
  if (place.occurrence > 0) {
    appendAttribute(out, "keyword", place.keyword.str());
    // A text of A, tab, & and B becomes A\t&amp;B: the backslash escape first, then the XML one.
    appendAttribute(out, "text", escapedText(place.text.str()));
  }
  appendAttribute(out, "occurrence", std::to_string(place.occurrence));
  appendAttribute(out, "offset", std::to_string(place.offset));
  out += "/>\n";
}

} // namespace

// Expects regions in version 2 form, with both places and a command count: the -1 values of a
// version 1 region would be written as they are, and the reader refuses negative numbers.
std::string writeHiddenRecord(const KivoHiddenRecord &record) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<";
  xml += kRootName;
  appendAttribute(xml, "xmlns", kHiddenRecordNamespace);
  appendAttribute(xml, "version", "2");
  xml += ">\n";
  for (const KivoHiddenRegion &region : record.regions) {
    xml += " <range";
    appendAttribute(xml, "length", std::to_string(region.length));
    appendAttribute(xml, "commands", std::to_string(region.commands));
    xml += ">\n";
    appendPlace(xml, "from", region.from);
    appendPlace(xml, "to", region.to);
    for (const auto &[from, to] : region.ownHidden) {
      xml += "  <own";
      appendAttribute(xml, "from", std::to_string(from));
      appendAttribute(xml, "to", std::to_string(to));
      xml += "/>\n";
    }
    xml += " </range>\n";
  }
  xml += "</";
  xml += kRootName;
  xml += ">\n";
  return xml;
}

std::optional<KivoHiddenRecord> readHiddenRecord(const std::string &xml) {
  pugi::xml_document document;
  // Whitespace-only text is kept for version 1, where a line end standing alone between two CDATA
  // sections still separates two lines.
  if (!document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata)) {
    return std::nullopt;
  }
  const pugi::xml_node root = document.document_element();
  // A document without a root element yields a null node with an empty name, which fails here as
  // well.
  if (localName(root) != kRootName) {
    return std::nullopt;
  }
  const std::string_view version = root.attribute("version").value();
  if (version == "1") {
    return versionOne(root);
  }
  if (version == "2") {
    return versionTwo(root);
  }
  return std::nullopt;
}
