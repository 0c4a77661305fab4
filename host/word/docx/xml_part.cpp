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
  struct Appender : pugi::xml_writer {
    std::string bytes;
    void write(const void *data, std::size_t size) override {
      bytes.append(static_cast<const char *>(data), size);
    }
  } out;
  if (document.first_child().type() != pugi::node_declaration)
    out.bytes = kXmlDeclaration;
  document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return std::move(out.bytes);
}

} // namespace host::word::docx
