/*
 * Turns a CharFormat into w:rPr markup that holds its differences from a base format, and tells
 * which w:rPr children that format already covers. RunPropertiesCache builds on this: for a format
 * index and a paragraph style it writes the element into its own document on first demand, then
 * hands out copies, the node itself or its printed text. The cache refers to the caller's formats
 * and styles without copying them, so both must outlive it.
 */
#include "host/word/docx/run_properties.h"

#include "host/word/docx/kept_properties.h"
#include "host/word/docx/utf.h"
#include "host/word/docx/wml_values.h"
#include "host/word/docx/xml_part.h"

#include <cmath>
#include <set>
#include <string_view>

namespace host::word::docx {

void setVal(pugi::xml_node node, const std::string &value) {
  node.append_attribute("w:val") = value.c_str();
}

namespace {

// The font slots the writer fills with the model's font.
constexpr const char *kFontSlots[] = {"w:ascii", "w:hAnsi", "w:cs"};

} // namespace

// A w:rFonts that names only w:cs is not modelled, so it is kept whole as XML.
bool modelledRunProperty(const pugi::xml_node &property) {
  static const std::set<std::string_view> kModelled = {
      "w:rStyle", "w:b", "w:i", "w:vanish", "w:color", "w:sz", "w:u", "w:shd", "w:ins", "w:del"};
  const std::string_view name = property.name();
  // Fonts given only by theme, and languages without a Word number, are not the model's.
  if (name == "w:rFonts")
    return *property.attribute("w:ascii").value() || *property.attribute("w:hAnsi").value();
  if (name == "w:lang")
    return languageIdFromTag(property.attribute("w:val").value()) != 0;
  return kModelled.count(name) != 0;
}

void removeModelledRunPart(pugi::xml_node property) {
  const std::string_view name = property.name();
  if (name == "w:lang") {
    property.remove_attribute("w:val");
  } else if (name == "w:rFonts") {
    // The model's font is the one applyDirect takes: ascii, else hAnsi.
    const std::string font = *property.attribute("w:ascii").value()
                                 ? property.attribute("w:ascii").value()
                                 : property.attribute("w:hAnsi").value();
    // Slots are compared by value: with ascii and hAnsi "Arial" and cs "Tahoma", only w:cs stays.
    // The font is held as a copy because the attribute it came from is removed here.
    for (const char *slot : kFontSlots)
      if (property.attribute(slot).value() == font)
        property.remove_attribute(slot);
  }
}

void writeRunProperties(pugi::xml_node rPr, const CharFormat &format, const CharFormat &base,
                        const StyleSheet &styles) {
  if (!format.style.empty())
    setVal(rPr.append_child("w:rStyle"), styles.idOf(format.style));
  // A kept font for the ascii or hAnsi slot that is not the model's needs the model's font
  // beside it: alone it would be read as the model's font.
  const bool keptSlots = format.keptXml.find("w:ascii=\"") != std::string::npos ||
                         format.keptXml.find("w:hAnsi=\"") != std::string::npos;
  // The searches include the equals sign and quote, so w:asciiTheme does not count as a kept slot.
  if (format.fontName != base.fontName || keptSlots) {
    pugi::xml_node fonts = rPr.append_child("w:rFonts");
    const std::string font = xmlText(format.fontName);
    for (const char *slot : kFontSlots)
      fonts.append_attribute(slot) = font.c_str();
  }
  // Bold over a plain base gives a bare w:b, which means on. Plain over a bold base needs w:val
  // "0", since leaving the element out would inherit the bold.
  auto toggle = [&](const char *name, bool value, bool baseValue) {
    if (value != baseValue) {
      pugi::xml_node node = rPr.append_child(name);
      if (!value)
        setVal(node, "0");
    }
  };
  toggle("w:b", format.bold, base.bold);
  toggle("w:i", format.italic, base.italic);
  toggle("w:vanish", format.hidden, base.hidden);
  if (format.color != base.color)
    setVal(rPr.append_child("w:color"), hexFromColor(format.color));
  // w:sz counts half points: 10.5 points is written as 21.
  if (format.size != base.size)
    setVal(rPr.append_child("w:sz"), std::to_string(std::llround(format.size * 2)));
  if (format.underline != base.underline)
    setVal(rPr.append_child("w:u"), wmlFromUnderline(format.underline));
  // "clear" means no pattern, so only the fill shows.
  if (format.shading != base.shading) {
    pugi::xml_node shading = rPr.append_child("w:shd");
    setVal(shading, "clear");
    shading.append_attribute("w:color") = "auto";
    shading.append_attribute("w:fill") = hexFromColor(format.shading).c_str();
  }
  // A language without a tag writes nothing, which leaves the styles' language in force.
  if (format.languageId != base.languageId)
    if (const std::string tag = tagFromLanguageId(format.languageId); !tag.empty())
      setVal(rPr.append_child("w:lang"), tag);
  // The properties above are appended in schema order already; sorting is needed only once kept
  // ones join them.
  if (!format.keptXml.empty()) {
    addKeptProperties(rPr, format.keptXml);
    orderProperties(rPr, PropertyKind::Run);
  }
}

// The base format depends on the paragraph style as well as the format, hence a list per style. It
// is sized when the style is first met, so formats added later would make at() throw.
RunPropertiesCache::Written &RunPropertiesCache::written(std::uint32_t formatIndex,
                                                         const std::u16string &paragraphStyle) {
  auto style = byParagraphStyle_.find(paragraphStyle);
  if (style == byParagraphStyle_.end())
    style = byParagraphStyle_.emplace(paragraphStyle, std::vector<Written>(formats_.size())).first;
  Written &written = style->second.at(formatIndex);
  if (!written.done) {
    const CharFormat &format = formats_[formatIndex];
    pugi::xml_node rPr = written_.append_child("w:rPr");
    writeRunProperties(rPr, format, styles_.baseFormat(paragraphStyle, format.style), styles_);
    written.done = true;
    // An element left empty is remembered as null, and done keeps it from being written again.
    written.rPr = rPr.first_child() ? rPr : pugi::xml_node();
  }
  return written;
}

void RunPropertiesCache::apply(pugi::xml_node run, std::uint32_t formatIndex,
                               const std::u16string &paragraphStyle) {
  if (const Written &found = written(formatIndex, paragraphStyle); found.rPr)
    run.prepend_copy(found.rPr);
}

const std::string &RunPropertiesCache::text(std::uint32_t formatIndex,
                                            const std::u16string &paragraphStyle) {
  Written &found = written(formatIndex, paragraphStyle);
  // A flag of its own, as empty text is also the valid result for a format with nothing to write.
  if (!found.printed) {
    if (found.rPr) {
      XmlTextWriter out(found.text);
      out.print(found.rPr);
    }
    found.printed = true;
  }
  return found.text;
}

} // namespace host::word::docx
