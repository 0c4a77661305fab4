#include "host/word/docx/xml_slices.h"

namespace host::word::docx {

namespace {

// Around the content, repeated in every slice.
constexpr std::size_t kMostAround = 16 * 1024;

// The end of the markup starting at `at` (a '<'), past its '>'; npos when it does not end. Sets
// `depth` moved by it: +1 for a start tag, -1 for an end tag.
std::size_t markupEnd(std::string_view bytes, std::size_t at, int &depth) {
  auto past = [&](std::string_view closing) {
    const std::size_t found = bytes.find(closing, at);
    return found == std::string_view::npos ? found : found + closing.size();
  };
  const std::string_view rest = bytes.substr(at);
  if (rest.starts_with("<!--"))
    return past("-->");
  if (rest.starts_with("<![CDATA["))
    return past("]]>");
  if (rest.starts_with("<?"))
    return past("?>");
  if (rest.starts_with("<!"))
    return std::string_view::npos;
  const bool endTag = rest.starts_with("</");
  char quote = 0;
  for (std::size_t i = at + 1; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (quote) {
      if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      depth += endTag ? -1 : bytes[i - 1] == '/' ? 0 : 1;
      return i + 1;
    }
  }
  return std::string_view::npos;
}

} // namespace

std::string XmlSlices::slice(std::string_view bytes, std::size_t i) const {
  const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : contentEnd;
  std::string part;
  part.reserve(contentStart + (end - starts[i]) + (bytes.size() - contentEnd));
  part.append(bytes.substr(0, contentStart));
  part.append(bytes.substr(starts[i], end - starts[i]));
  part.append(bytes.substr(contentEnd));
  return part;
}

std::string XmlSlices::emptied(std::string_view bytes) const {
  return std::string(bytes.substr(0, contentStart)).append(bytes.substr(contentEnd));
}

std::optional<XmlSlices> sliceXmlPart(std::string_view bytes, std::size_t sliceBytes) {
  std::size_t at = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  // The prolog: an XML declaration, comments and processing instructions; then the root's start
  // tag, which must open content.
  int depth = 0;
  for (;;) {
    at = bytes.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos || at > kMostAround || bytes[at] != '<')
      return std::nullopt;
    const std::string_view rest = bytes.substr(at);
    const bool root = !rest.starts_with("<?") && !rest.starts_with("<!--");
    at = markupEnd(bytes, at, depth);
    if (at == std::string_view::npos)
      return std::nullopt;
    if (root) {
      if (depth != 1)
        return std::nullopt;
      break;
    }
  }
  XmlSlices slices;
  slices.contentStart = at;
  slices.starts.push_back(at);
  // The content: children of the root end where the depth comes back to the root's.
  for (;;) {
    const std::size_t open = bytes.find('<', at);
    if (open == std::string_view::npos)
      return std::nullopt;
    const std::size_t end = markupEnd(bytes, open, depth);
    if (end == std::string_view::npos)
      return std::nullopt;
    if (depth == 0) {
      slices.contentEnd = open;
      break;
    }
    at = end;
    if (depth == 1 && at - slices.starts.back() >= sliceBytes)
      slices.starts.push_back(at);
  }
  if (slices.starts.back() == slices.contentEnd && slices.starts.size() > 1)
    slices.starts.pop_back();
  if (slices.contentStart + (bytes.size() - slices.contentEnd) > kMostAround)
    return std::nullopt;
  return slices;
}

} // namespace host::word::docx
