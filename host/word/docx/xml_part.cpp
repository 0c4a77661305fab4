#include "host/word/docx/xml_part.h"

#include "host/word/docx/docx_error.h"
#include "host/word/docx/xml_namespaces.h"

namespace host::word::docx {

namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single |
                                   pugi::parse_declaration | pugi::parse_doctype;

// The deepest element nesting of the document, walked without recursion.
unsigned nestingDepth(const pugi::xml_document &document) {
  unsigned depth = 0, deepest = 0;
  pugi::xml_node node = document.first_child();
  while (node) {
    if (node.type() == pugi::node_element) {
      ++depth;
      deepest = std::max(deepest, depth);
      if (node.first_child()) {
        node = node.first_child();
        continue;
      }
      --depth;
    }
    while (node && !node.next_sibling()) {
      node = node.parent();
      if (node && node.type() == pugi::node_element)
        --depth;
      if (node == document)
        return deepest;
    }
    if (node)
      node = node.next_sibling();
  }
  return deepest;
}

bool hasDoctype(const pugi::xml_document &document) {
  for (pugi::xml_node child : document.children())
    if (child.type() == pugi::node_doctype)
      return true;
  return false;
}

} // namespace

void parseXmlPart(pugi::xml_document &document, const std::string &bytes, const std::string &file,
                  const std::string &partName, const PackageLimits &limits) {
  const pugi::xml_parse_result result =
      document.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
  if (!result)
    throw DocxError(file, "part " + partName + " is not well-formed XML (" + result.description() +
                              " at offset " + std::to_string(result.offset) + ")");
  // A document type declaration is the only place entities can be declared; parts of a package
  // never need one, and refusing it rules out entity expansion attacks.
  if (hasDoctype(document))
    throw DocxError(file, "part " + partName +
                              " declares a document type or entities, which is not allowed");
  if (!document.document_element())
    throw DocxError(file, "part " + partName + " has no root element");
  if (nestingDepth(document) > limits.maxXmlDepth)
    throw DocxError(file, "part " + partName + " nests XML deeper than " +
                              std::to_string(limits.maxXmlDepth) + " levels");
  try {
    canonicalizeNamespaces(document);
  } catch (const UnreadableNamespace &unreadable) {
    throw DocxError(file, "part " + partName + " uses the Strict-format namespace " +
                              unreadable.what() + ", which cannot be read");
  }
}

std::string serializeXmlPart(const pugi::xml_document &document) {
  // Written straight into the string the part is saved from, not through a stream and a copy.
  std::string bytes;
  XmlTextWriter out(bytes);
  if (document.first_child().type() != pugi::node_declaration)
    bytes = kXmlDeclaration;
  document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return bytes;
}

namespace {

std::string placeholderMarkup(pugi::xml_node placeholder) {
  return std::string("<?") + placeholder.name() + "?>";
}

} // namespace

void namePlaceholder(const pugi::xml_document &document, pugi::xml_node placeholder) {
  placeholder.set_value("");
  for (unsigned n = 0;; ++n) {
    placeholder.set_name(("kivo-text" + (n ? std::to_string(n) : std::string())).c_str());
    const std::string bytes = serializeXmlPart(document);
    const std::string markup = placeholderMarkup(placeholder);
    if (bytes.find(markup) == bytes.rfind(markup))
      return;
  }
}

std::string serializeXmlPartWith(const pugi::xml_document &document, pugi::xml_node placeholder,
                                 std::string_view text) {
  const std::string rest = serializeXmlPart(document);
  const std::string markup = placeholderMarkup(placeholder);
  const std::size_t at = rest.find(markup);
  std::string bytes;
  bytes.reserve(rest.size() - markup.size() + text.size());
  bytes.append(rest, 0, at).append(text).append(rest, at + markup.size());
  return bytes;
}

} // namespace host::word::docx
