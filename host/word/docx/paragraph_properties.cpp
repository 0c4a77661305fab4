/*
 * Turns a paragraph's format and its mark's character format into a w:pPr element. The cache runs
 * that writer once for each pair of format indices and keeps the result, which apply copies into a
 * paragraph's tree and text hands out as printed XML.
 */
#include "host/word/docx/paragraph_properties.h"

#include "host/word/docx/kept_properties.h"
#include "host/word/docx/run_properties.h"
#include "host/word/docx/xml_part.h"

#include <algorithm>

namespace host::word::docx {

void writeParagraphProperties(pugi::xml_node paragraph, const ParagraphFormat &format,
                              const CharFormat &markFormat, const StyleSheet &styles,
                              const std::function<void(pugi::xml_node rPr)> &markChange) {
  addShellAttributes(paragraph, format.elementXml);
  pugi::xml_node properties = paragraph.prepend_child("w:pPr");
  if (format.style != styles.defaultParagraphStyle())
    setVal(properties.append_child("w:pStyle"), styles.idOf(format.style));
  if (format.numbering != 0) {
    pugi::xml_node numbering = properties.append_child("w:numPr");
    // The model counts levels from 1 and the file from 0: level 3 is written as 2, and both 1 and
    // 0 as 0.
    setVal(numbering.append_child("w:ilvl"), std::to_string(std::max(format.listLevel - 1, 0)));
    setVal(numbering.append_child("w:numId"), std::to_string(format.numbering));
  }
  pugi::xml_node rPr = properties.append_child("w:rPr");
  // Runs before the run properties are written, so what it appends comes ahead of them in w:rPr.
  if (markChange)
    markChange(rPr);
  writeRunProperties(rPr, markFormat, styles.baseFormat(format.style, markFormat.style), styles);
  if (!rPr.first_child())
    properties.remove_child(rPr);
  // Kept elements are appended after w:rPr whatever their kind, so the whole must be put in order
  // again.
  if (!format.keptXml.empty() || !format.sectionXml.empty()) {
    addKeptProperties(properties, format.keptXml);
    addKeptProperties(properties, format.sectionXml);
    orderProperties(properties, PropertyKind::Paragraph);
  }
  if (!properties.first_child())
    paragraph.remove_child(properties);
}

ParagraphPropertiesCache::Written &ParagraphPropertiesCache::written(std::uint32_t paragraphFormat,
                                                                     std::uint32_t markFormat) {
  auto found = pPr_.find({paragraphFormat, markFormat});
  if (found == pPr_.end()) {
    // The holder stays in the cache's own document, which keeps the stored node valid; a pair that
    // yields no properties is stored as a null node and not written again.
    pugi::xml_node holder = written_.append_child("w:p");
    writeParagraphProperties(holder, paragraphFormats_.at(paragraphFormat),
                             charFormats_.at(markFormat), styles_);
    found =
        pPr_.emplace(std::pair(paragraphFormat, markFormat), Written{holder.child("w:pPr")}).first;
  }
  return found->second;
}

void ParagraphPropertiesCache::apply(pugi::xml_node paragraph, std::uint32_t paragraphFormat,
                                     std::uint32_t markFormat) {
  const Written &found = written(paragraphFormat, markFormat);
  const ParagraphFormat &format = paragraphFormats_.at(paragraphFormat);
  // The cached node is the w:pPr alone, so attributes of the paragraph element itself are added on
  // each call.
  if (!format.elementXml.empty())
    addShellAttributes(paragraph, format.elementXml);
  if (found.pPr)
    paragraph.prepend_copy(found.pPr);
}

const std::string &ParagraphPropertiesCache::text(std::uint32_t paragraphFormat,
                                                  std::uint32_t markFormat) {
  Written &found = written(paragraphFormat, markFormat);
  // A flag, since empty text is also the finished result for a pair without properties.
  if (!found.printed) {
    if (found.pPr) {
      XmlTextWriter out(found.text);
      out.print(found.pPr);
    }
    found.printed = true;
  }
  return found.text;
}

} // namespace host::word::docx
