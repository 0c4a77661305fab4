// Writing character formatting as w:rPr: only what differs from the formatting the styles
// already give, so that a file we write keeps its styles meaningful.
#pragma once

#include "host/word/docx/style_sheet.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace host::word::docx {

void setVal(pugi::xml_node node, const std::string &value);

// True for the w:rPr children the model holds (a paragraph mark's tracked change included); the
// others are kept as XML.
bool modelledRunProperty(const pugi::xml_node &property);

// Takes out of a copy of a modelled w:rPr child what the model holds of it: the language
// (w:val) of w:lang, and of w:rFonts the font slots that name the model's font. The other
// scripts' languages and fonts, theme fonts and hints stay.
void removeModelledRunPart(pugi::xml_node property);

// Appends to `rPr` the properties in which `format` differs from `base`, and those kept as XML,
// in schema order.
void writeRunProperties(pugi::xml_node rPr, const CharFormat &format, const CharFormat &base,
                        const StyleSheet &styles);

// The w:rPr of each format of one fragment, written once per paragraph style and copied into
// every run that has it: a story's many runs share few formats, and writing kept properties
// means parsing and ordering them.
class RunPropertiesCache {
public:
  RunPropertiesCache(const std::vector<CharFormat> &formats, const StyleSheet &styles)
      : formats_(formats), styles_(styles) {}

  // Gives `run` (as its first child) the w:rPr of the format `formatIndex` in a paragraph of
  // style `paragraphStyle`; nothing when the format differs in nothing from the styles.
  void apply(pugi::xml_node run, std::uint32_t formatIndex, const std::u16string &paragraphStyle);
  // The same w:rPr as text, as a part prints it ("" for none), for a writer that writes text.
  const std::string &text(std::uint32_t formatIndex, const std::u16string &paragraphStyle);
  // The w:rPr apply() copies, for a writer that prints it itself; null for none.
  pugi::xml_node properties(std::uint32_t formatIndex, const std::u16string &paragraphStyle) {
    return written(formatIndex, paragraphStyle).rPr;
  }

  // Everything written so far, once per format: the kept markup the copies carry is in there.
  pugi::xml_node written() const { return written_; }

private:
  struct Written {
    bool done = false;
    pugi::xml_node rPr; // null when there is nothing to write
    bool printed = false;
    std::string text; // rPr printed, once asked for
  };
  Written &written(std::uint32_t formatIndex, const std::u16string &paragraphStyle);
  const std::vector<CharFormat> &formats_;
  const StyleSheet &styles_;
  pugi::xml_document written_;
  std::map<std::u16string, std::vector<Written>, std::less<>> byParagraphStyle_;
};

} // namespace host::word::docx
