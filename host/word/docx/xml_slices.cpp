#include "host/word/docx/xml_slices.h"

#include <algorithm>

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
  return around(bytes, starts[i], end);
}

std::string XmlSlices::from(std::string_view bytes, std::size_t i) const {
  return around(bytes, starts[i], contentEnd);
}

std::string XmlSlices::emptied(std::string_view bytes) const {
  return std::string(bytes.substr(0, contentStart)).append(bytes.substr(contentEnd));
}

std::string XmlSlices::around(std::string_view bytes, std::size_t start, std::size_t end) const {
  std::string part;
  part.reserve(contentStart + (end - start) + (bytes.size() - contentEnd));
  part.append(bytes.substr(0, contentStart));
  part.append(bytes.substr(start, end - start));
  part.append(bytes.substr(contentEnd));
  return part;
}

namespace {

// Where the root's content starts, past the prolog (an XML declaration, comments and processing
// instructions) and the root's start tag, which must open content and begins at `root`; npos
// when the part does not plainly start so.
std::size_t contentStartOf(std::string_view bytes, std::size_t &root) {
  std::size_t at = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  int depth = 0;
  for (;;) {
    at = bytes.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos || at > kMostAround || bytes[at] != '<')
      return std::string_view::npos;
    const std::string_view rest = bytes.substr(at);
    const bool isRoot = !rest.starts_with("<?") && !rest.starts_with("<!--");
    root = at;
    at = markupEnd(bytes, at, depth);
    if (at == std::string_view::npos)
      return at;
    if (isRoot)
      return depth == 1 ? at : std::string_view::npos;
  }
}

// Whether what follows the root's end tag from `at` on is only blanks, comments and processing
// instructions.
bool onlyMiscellanyFrom(std::string_view bytes, std::size_t at) {
  int depth = 0;
  for (;;) {
    at = bytes.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos)
      return true;
    const std::string_view rest = bytes.substr(at);
    if (!rest.starts_with("<?") && !rest.starts_with("<!--"))
      return false;
    at = markupEnd(bytes, at, depth);
    if (at == std::string_view::npos)
      return false;
  }
}

// The slices' bounds when the content is plain, their sizes aside.
bool aroundIsPlain(const XmlSlices &slices, std::size_t size) {
  return slices.contentStart + (size - slices.contentEnd) <= kMostAround;
}

} // namespace

std::optional<XmlSlices> sliceXmlPart(std::string_view bytes, std::size_t sliceBytes) {
  XmlSlices slices;
  std::size_t root = 0;
  slices.contentStart = contentStartOf(bytes, root);
  if (slices.contentStart == std::string_view::npos)
    return std::nullopt;
  slices.starts.push_back(slices.contentStart);
  // The content: children of the root end where the depth comes back to the root's.
  int depth = 1;
  for (std::size_t at = slices.contentStart;;) {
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
  if (!aroundIsPlain(slices, bytes.size()))
    return std::nullopt;
  return slices;
}

std::optional<XmlSlices> sliceXmlPartAfter(std::string_view bytes, std::size_t sliceBytes,
                                           std::string_view child) {
  XmlSlices slices;
  std::size_t root = 0;
  slices.contentStart = contentStartOf(bytes, root);
  if (slices.contentStart == std::string_view::npos)
    return std::nullopt;
  // The root's end tag: the last one near the end followed by nothing but what may follow the
  // root (one in a comment after it is not).
  const std::string_view name =
      bytes.substr(root + 1, bytes.find_first_of(" \t\r\n/>", root + 1) - (root + 1));
  const std::string rootEnd = "</" + std::string(name);
  const std::size_t tail =
      std::max(slices.contentStart, bytes.size() - std::min(bytes.size(), kMostAround));
  const std::string_view end = bytes.substr(tail);
  auto endsRoot = [&](std::size_t at) {
    const std::size_t close = bytes.find_first_not_of(" \t\r\n", at + rootEnd.size());
    return close != std::string_view::npos && bytes[close] == '>' &&
           onlyMiscellanyFrom(bytes, close + 1);
  };
  std::size_t found = end.rfind(rootEnd);
  while (found != std::string_view::npos && !endsRoot(tail + found))
    found = found == 0 ? std::string_view::npos : end.rfind(rootEnd, found - 1);
  if (found == std::string_view::npos)
    return std::nullopt;
  slices.contentEnd = tail + found;
  if (!aroundIsPlain(slices, bytes.size()))
    return std::nullopt;
  // Each cut right after the first end tag of a child that ends a slice's size or more past the
  // slice's start.
  const std::string childEnd = "</" + std::string(child) + ">";
  const std::string_view content = bytes.substr(0, slices.contentEnd);
  slices.starts.push_back(slices.contentStart);
  for (;;) {
    const std::size_t found = content.find(childEnd, slices.starts.back() + sliceBytes -
                                                         std::min(sliceBytes, childEnd.size()));
    if (found == std::string_view::npos || found + childEnd.size() >= slices.contentEnd)
      break;
    slices.starts.push_back(found + childEnd.size());
  }
  return slices;
}

} // namespace host::word::docx
