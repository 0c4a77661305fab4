// Parsing and writing the XML parts of a package. Parsing keeps whitespace-only text (a run
// holding one space), refuses what a hostile file could use against us (entity declarations,
// nesting beyond the limit) and leaves names under canonical prefixes.
#pragma once

#include "host/word/docx/package_limits.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace host::word::docx {

// Parses `bytes`, the part `partName` of the package `file`, into `document`. Throws DocxError
// naming the file, the part and, for malformed XML, the offset.
void parseXmlPart(pugi::xml_document &document, const std::string &bytes, const std::string &file,
                  const std::string &partName, const PackageLimits &limits = {});
// The same without a copy of `bytes`: the tree's names and text stay in them, changed by the
// parse, so they must outlive `document` and not change while it lives.
void parseXmlPartInPlace(pugi::xml_document &document, std::string &bytes, const std::string &file,
                         const std::string &partName, const PackageLimits &limits = {});

// What every part we write starts with.
inline constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// The bytes of `document` as a part: UTF-8 with an XML declaration, no added indentation.
std::string serializeXmlPart(const pugi::xml_document &document);

// Text written a little at a time and held in pieces of bounded size: growing never moves what
// is there, so a part's text takes no more memory than its length while it is written.
class TextPieces {
public:
  TextPieces() = default;
  explicit TextPieces(std::string_view text) { append(text.data(), text.size()); }
  void append(const char *data, std::size_t size);
  const std::vector<std::string> &pieces() const { return pieces_; }
  std::size_t size() const { return size_; }

private:
  std::vector<std::string> pieces_;
  std::size_t size_ = 0;
};

// Appends the XML of nodes, as a part holds them, to `text`: TextPieces, or a TextDeflater for
// text held deflated.
template <class Text> class XmlTextWriter : public pugi::xml_writer {
public:
  explicit XmlTextWriter(Text &text) : text_(text) {}
  void write(const void *data, std::size_t size) override {
    text_.append(static_cast<const char *>(data), size);
  }
  // Appends `node` and its subtree.
  void print(pugi::xml_node node) { node.print(*this, "", pugi::format_raw, pugi::encoding_utf8); }

private:
  Text &text_;
};

// A part's bulk can be written as text, a piece at a time, instead of being held as a tree: the
// rest of the part stays a tree with a placeholder, a processing instruction, where the text goes.
// Names `placeholder`, a processing instruction of `document`, so that its markup is written
// nowhere else in the part (the part's own ones are not kept, but character data can hold one).
void namePlaceholder(const pugi::xml_document &document, pugi::xml_node placeholder);

// The bytes of `document` as a part around `placeholder`: what comes before it and after it.
struct PartAround {
  std::string bytes;
  std::size_t at = 0; // where the placeholder stood, taken out
};
PartAround serializeXmlPartAround(const pugi::xml_document &document, pugi::xml_node placeholder);

} // namespace host::word::docx
