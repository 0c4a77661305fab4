// The styles part as the reader and writer need it: style names by id and back, and the
// character formatting a paragraph or character style gives before direct formatting. The
// model keeps formatting resolved per character; the writer writes what differs from the style.
#pragma once

#include "host/word/model/formats.h"

#include <pugixml.hpp>

#include <map>
#include <string>

namespace host::word::docx {

class StyleSheet {
public:
  StyleSheet();
  // Reads w:docDefaults and the paragraph and character styles of a styles part.
  explicit StyleSheet(const pugi::xml_node &styles);

  // The display name of a style id ("Heading1" -> "Heading 1"); the id itself when unknown.
  std::u16string nameOf(const std::string &styleId) const;
  // The id of a style name; ids of unknown names are the name without blanks.
  std::string idOf(const std::u16string &name) const;
  bool hasStyle(const std::u16string &name) const { return idsByName_.count(name) != 0; }
  // The name of the default paragraph style ("Normal").
  const std::u16string &defaultParagraphStyle() const { return defaultParagraph_; }

  // Formatting of text in a paragraph of style `paragraphStyle` (a name) before any direct
  // formatting; with `characterStyle` (a name, "" for none) applied on top.
  CharFormat baseFormat(const std::u16string &paragraphStyle,
                        const std::u16string &characterStyle = {}) const;

  // Applies the w:rPr children this engine models onto `format` (rStyle applies its style).
  void applyRunProperties(const pugi::xml_node &rPr, CharFormat &format) const;

private:
  struct Style {
    std::u16string name;
    std::string basedOn;
    pugi::xml_node rPr;
  };
  void applyStyleChain(const std::string &styleId, CharFormat &format, int depth) const;
  void applyDirect(const pugi::xml_node &rPr, CharFormat &format) const;

  pugi::xml_document copy_; // keeps the nodes below alive independently of the package
  // Every paragraph and run asks for its base format; a document uses few style pairs.
  mutable std::map<std::pair<std::u16string, std::u16string>, CharFormat> baseFormats_;
  CharFormat defaults_;
  std::u16string defaultParagraph_ = u"Normal";
  std::map<std::string, Style> styles_;
  std::map<std::u16string, std::string> idsByName_;
};

} // namespace host::word::docx
