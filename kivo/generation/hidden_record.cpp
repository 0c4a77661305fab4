#include "kivo/generation/hidden_record.h"

#include "host/win32/hex_digit.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view kRootName = "hidden";
constexpr std::string_view kVersion = "version=\"1\"";
constexpr std::string_view kCommentCount = "comments=\"";
constexpr std::string_view kLineKind = "region";
constexpr char kNoSpans = '-';

// A comment's text may hold any character: tabs and line ends would break the line apart, and
// the other control characters are not allowed in XML.
std::string escapedText(const std::string &text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
    case '\\': out += "\\\\"; break;
    case '\t': out += "\\t"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    default:
      if (byte < 0x20 || byte == 0x7F) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
      } else {
        out += c;
      }
    }
  }
  return out;
}

std::optional<std::string> unescapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) {
      return std::nullopt;
    }
    switch (text[i]) {
    case '\\': out += '\\'; break;
    case 't': out += '\t'; break;
    case 'n': out += '\n'; break;
    case 'r': out += '\r'; break;
    case 'x': {
      if (i + 2 >= text.size()) {
        return std::nullopt;
      }
      const int high = host::win32::hexDigitValue(text[i + 1]);
      const int low = host::win32::hexDigitValue(text[i + 2]);
      if (high < 0 || low < 0) {
        return std::nullopt;
      }
      out += static_cast<char>(high * 16 + low);
      i += 2;
      break;
    }
    default: return std::nullopt;
    }
  }
  return out;
}

void appendXmlEscaped(std::string &out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default: out += c;
    }
  }
}

// The character data of the root element, its entities and character references read.
std::optional<std::string> xmlUnescaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      return std::nullopt;
    }
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const std::size_t end = text.find(';', i);
    if (end == std::string_view::npos) {
      return std::nullopt;
    }
    const std::string_view name = text.substr(i + 1, end - i - 1);
    if (name == "amp") out += '&';
    else if (name == "lt") out += '<';
    else if (name == "gt") out += '>';
    else if (name == "quot") out += '"';
    else if (name == "apos") out += '\'';
    else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      std::uint32_t code = 0;
      const auto [rest, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
      // The record's own text is ASCII but for the comments' texts, which need no reference.
      if (error != std::errc() || rest != digits.data() + digits.size() || code == 0 ||
          code > 0x7F) {
        return std::nullopt;
      }
      out += static_cast<char>(code);
    } else {
      return std::nullopt;
    }
    i = end;
  }
  return out;
}

std::optional<int> number(std::string_view text) {
  int value = 0;
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || rest != text.data() + text.size() || value < 0) {
    return std::nullopt;
  }
  return value;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
    if (at == std::string_view::npos) {
      return parts;
    }
    start = at + 1;
  }
}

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
    if (!from || !to || *from >= *to || *to > length || (!out.empty() && *from < out.back().second)) {
      return std::nullopt;
    }
    out.emplace_back(*from, *to);
  }
  return out;
}

std::optional<KivoHiddenRegion> regionOf(std::string_view line) {
  const std::vector<std::string_view> fields = split(line, '\t');
  if (fields.size() != 6 || fields[0] != kLineKind) {
    return std::nullopt;
  }
  const std::optional<int> anchor = number(fields[1]);
  const std::optional<int> offset = number(fields[2]);
  const std::optional<int> length = number(fields[3]);
  const std::optional<std::string> text = unescapedText(fields[5]);
  if (!anchor || !offset || !length || !text || (*anchor == 0 && !text->empty())) {
    return std::nullopt;
  }
  std::optional<std::vector<std::pair<int, int>>> own = spans(fields[4], *length);
  if (!own) {
    return std::nullopt;
  }
  return KivoHiddenRegion{*anchor, KivoString(*text), *offset, *length, std::move(*own)};
}

// The root's start tag: after the declaration, comments and white space; its local name must be
// the record's.
std::optional<std::size_t> rootStartTagEnd(std::string_view xml, bool &empty, int &comments) {
  std::size_t at = 0;
  for (;;) {
    at = xml.find('<', at);
    if (at == std::string_view::npos || at + 1 >= xml.size()) {
      return std::nullopt;
    }
    if (xml[at + 1] == '?' || xml[at + 1] == '!') {
      const std::string_view closing = xml[at + 1] == '?' ? "?>" : "-->";
      at = xml.find(closing, at + 2);
      if (at == std::string_view::npos) {
        return std::nullopt;
      }
      continue;
    }
    break;
  }
  const std::size_t end = xml.find('>', at);
  if (end == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view tag = xml.substr(at + 1, end - at - 1);
  const std::size_t nameEnd = tag.find_first_of(" \t\r\n/");
  std::string_view name = tag.substr(0, nameEnd);
  if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) {
    name = name.substr(colon + 1);
  }
  const std::size_t count = tag.find(kCommentCount);
  if (name != kRootName || tag.find(kVersion) == std::string_view::npos ||
      count == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view countText = tag.substr(count + kCommentCount.size());
  const std::optional<int> counted = number(countText.substr(0, countText.find('"')));
  if (!counted || countText.find('"') == std::string_view::npos) {
    return std::nullopt;
  }
  comments = *counted;
  empty = !tag.empty() && tag.back() == '/';
  return end + 1;
}

} // namespace

std::string writeHiddenRecord(const KivoHiddenRecord &record) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<";
  xml += kRootName;
  xml += " xmlns=\"";
  xml += kHiddenRecordNamespace;
  xml += "\" ";
  xml += kVersion;
  xml += ' ';
  xml += kCommentCount;
  xml += std::to_string(record.comments) + "\">\n";
  for (const KivoHiddenRegion &region : record.regions) {
    std::string line(kLineKind);
    line += '\t' + std::to_string(region.anchor) + '\t' + std::to_string(region.offset) + '\t' +
            std::to_string(region.length) + '\t';
    if (region.ownHidden.empty()) {
      line += kNoSpans;
    }
    for (std::size_t i = 0; i < region.ownHidden.size(); ++i) {
      line += (i > 0 ? "," : "") + std::to_string(region.ownHidden[i].first) + '-' +
              std::to_string(region.ownHidden[i].second);
    }
    line += '\t' + escapedText(region.anchorText.str()) + '\n';
    appendXmlEscaped(xml, line);
  }
  xml += "</";
  xml += kRootName;
  xml += ">\n";
  return xml;
}

std::optional<KivoHiddenRecord> readHiddenRecord(const std::string &xml) {
  bool empty = false;
  KivoHiddenRecord record;
  const std::optional<std::size_t> contentStart = rootStartTagEnd(xml, empty, record.comments);
  if (!contentStart) {
    return std::nullopt;
  }
  if (empty) {
    return record;
  }
  const std::size_t contentEnd = xml.rfind("</");
  if (contentEnd == std::string::npos || contentEnd < *contentStart) {
    return std::nullopt;
  }
  const std::optional<std::string> content =
      xmlUnescaped(std::string_view(xml).substr(*contentStart, contentEnd - *contentStart));
  if (!content) {
    return std::nullopt;
  }
  for (std::string_view line : split(*content, '\n')) {
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.find_first_not_of(" \t") == std::string_view::npos) {
      continue;
    }
    std::optional<KivoHiddenRegion> region = regionOf(line);
    if (!region) {
      return std::nullopt;
    }
    record.regions.push_back(std::move(*region));
  }
  return record;
}
