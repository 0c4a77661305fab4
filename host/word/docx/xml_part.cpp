#include "host/word/docx/xml_part.h"

#include "host/word/docx/docx_error.h"
#include "host/word/docx/xml_namespaces.h"

#include <algorithm>

namespace host::word::docx {

namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single |
                                   pugi::parse_declaration | pugi::parse_doctype;

bool hasDoctype(const pugi::xml_document &document) {
  for (pugi::xml_node child : document.children())
    if (child.type() == pugi::node_doctype)
      return true;
  return false;
}

} // namespace

namespace {

// What every parsed part must be, checked on `result` and the tree it gave; its names are then
// made canonical.
void acceptParsedPart(pugi::xml_document &document, const pugi::xml_parse_result &result,
                      const std::string &file, const std::string &partName,
                      const PackageLimits &limits) {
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
  const NamespaceSurvey survey = surveyNamespaces(document);
  if (survey.depth > limits.maxXmlDepth)
    throw DocxError(file, "part " + partName + " nests XML deeper than " +
                              std::to_string(limits.maxXmlDepth) + " levels");
  try {
    canonicalizeNamespaces(document, survey);
  } catch (const UnreadableNamespace &unreadable) {
    throw DocxError(file, "part " + partName + " uses the Strict-format namespace " +
                              unreadable.what() + ", which cannot be read");
  }
}

} // namespace

void parseXmlPart(pugi::xml_document &document, const std::string &bytes, const std::string &file,
                  const std::string &partName, const PackageLimits &limits) {
  acceptParsedPart(
      document,
      document.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto), file,
      partName, limits);
}

void parseXmlPartInPlace(pugi::xml_document &document, std::string &bytes, const std::string &file,
                         const std::string &partName, const PackageLimits &limits) {
  acceptParsedPart(
      document,
      document.load_buffer_inplace(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto),
      file, partName, limits);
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

void TextPieces::append(const char *data, std::size_t size) {
  // Big enough that a part's pieces are few, small enough that the last one's spare room is.
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  if (pieces_.empty() || pieces_.back().size() + size > pieces_.back().capacity()) {
    pieces_.emplace_back();
    pieces_.back().reserve(std::max(kPiece, size));
  }
  pieces_.back().append(data, size);
  size_ += size;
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

PartAround serializeXmlPartAround(const pugi::xml_document &document, pugi::xml_node placeholder) {
  PartAround part{serializeXmlPart(document)};
  const std::string markup = placeholderMarkup(placeholder);
  part.at = part.bytes.find(markup);
  part.bytes.erase(part.at, markup.size());
  return part;
}

} // namespace host::word::docx
