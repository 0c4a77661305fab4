// Writing a paragraph's formatting as w:pPr (style, numbering, the paragraph mark's formatting
// and the properties kept as XML) and the paragraph element's kept attributes; the main story
// and comment text share it.
#pragma once

#include "host/word/docx/style_sheet.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace host::word::docx {

// Prepends w:pPr to `paragraph` (none when it would be empty) and gives `paragraph` its kept
// attributes. `markChange`, when given, writes the mark's tracked change into its w:rPr first.
void writeParagraphProperties(pugi::xml_node paragraph, const ParagraphFormat &format,
                              const CharFormat &markFormat, const StyleSheet &styles,
                              const std::function<void(pugi::xml_node rPr)> &markChange = {});

// The w:pPr of each pair of paragraph and mark formats of one fragment, written once and copied
// into every paragraph that has it: a story's paragraphs share few formats, and writing kept
// properties means parsing and ordering them. Marks with a tracked change are not its business.
class ParagraphPropertiesCache {
public:
  ParagraphPropertiesCache(const std::vector<ParagraphFormat> &paragraphFormats,
                           const std::vector<CharFormat> &charFormats, const StyleSheet &styles)
      : paragraphFormats_(paragraphFormats), charFormats_(charFormats), styles_(styles) {}

  // What writeParagraphProperties does for the paragraph format `paragraphFormat` and the mark
  // format `markFormat` (indices into the fragment's formats).
  void apply(pugi::xml_node paragraph, std::uint32_t paragraphFormat, std::uint32_t markFormat);
  // The w:pPr apply() prepends, as text, as a part prints it ("" for none), for a writer that
  // writes text; the paragraph format's own attributes (its elementXml) are not in it.
  const std::string &text(std::uint32_t paragraphFormat, std::uint32_t markFormat);
  // The w:pPr apply() copies, for a writer that prints it itself; null for none.
  pugi::xml_node properties(std::uint32_t paragraphFormat, std::uint32_t markFormat) {
    return written(paragraphFormat, markFormat).pPr;
  }

  // Everything written so far, once per format: the kept markup the copies carry is in there.
  pugi::xml_node written() const { return written_; }

private:
  const std::vector<ParagraphFormat> &paragraphFormats_;
  const std::vector<CharFormat> &charFormats_;
  const StyleSheet &styles_;
  pugi::xml_document written_;
  struct Written {
    pugi::xml_node pPr; // null when the paragraph needs none
    bool printed = false;
    std::string text; // pPr printed, once asked for
  };
  Written &written(std::uint32_t paragraphFormat, std::uint32_t markFormat);
  std::map<std::pair<std::uint32_t, std::uint32_t>, Written> pPr_;
};

} // namespace host::word::docx
