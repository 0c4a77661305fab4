// Parsing and writing the XML parts of a package. Parsing keeps whitespace-only text (a run
// holding one space), refuses what a hostile file could use against us (entity declarations,
// nesting beyond the limit) and leaves names under canonical prefixes.
#pragma once

#include "host/word/docx/package_limits.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace host::word::docx {

// Parses `bytes`, the part `partName` of the package `file`, into `document`. Throws DocxError
// naming the file, the part and, for malformed XML, the offset.
void parseXmlPart(pugi::xml_document &document, const std::string &bytes, const std::string &file,
                  const std::string &partName, const PackageLimits &limits = {});

// What every part we write starts with.
inline constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// The bytes of `document` as a part: UTF-8 with an XML declaration, no added indentation.
std::string serializeXmlPart(const pugi::xml_document &document);

// A part's bulk can be written as text, a piece at a time, instead of being held as a tree: the
// rest of the part stays a tree with a placeholder, a processing instruction, where the text goes.
// Names `placeholder`, a processing instruction of `document`, so that its markup is written
// nowhere else in the part (the part's own ones are not kept, but character data can hold one).
void namePlaceholder(const pugi::xml_document &document, pugi::xml_node placeholder);
// The bytes of `document` as a part, with `text` written where `placeholder` stands.
std::string serializeXmlPartWith(const pugi::xml_document &document, pugi::xml_node placeholder,
                                 std::string_view text);

// Appends the XML of nodes, as a part holds them, to `text`.
struct XmlTextWriter : pugi::xml_writer {
  explicit XmlTextWriter(std::string &text) : text(text) {}
  void write(const void *data, std::size_t size) override {
    text.append(static_cast<const char *>(data), size);
  }
  // Appends `node` and its subtree.
  void print(pugi::xml_node node) { node.print(*this, "", pugi::format_raw, pugi::encoding_utf8); }
  std::string &text;
};

} // namespace host::word::docx
