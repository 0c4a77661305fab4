/*
 * Resolves character formatting from a styles tree. The constructor copies the tree, reads the
 * document defaults and indexes paragraph and character styles by id and by shown name. A base
 * format is layered from the defaults, the paragraph style's chain and the character style's
 * chain, then cached by the two names; a run's own properties go on top separately. Each layer
 * sets only the fields it has an element for, so the later layer wins.
 */
#include "host/word/docx/style_sheet.h"

#include "host/word/docx/utf.h"
#include "host/word/docx/wml_values.h"

namespace host::word::docx {

namespace {

// Styles based on each other form chains; a loop in a damaged file must not recurse forever.
constexpr int kMaxStyleDepth = 32;

// Built-in style names are stored in lower case ("heading 1"); Word shows them capitalised.
std::u16string displayName(const std::string &stored) {
  std::u16string name = toUtf16(stored);
  if (!name.empty() && name[0] >= u'a' && name[0] <= u'z')
    name[0] = static_cast<char16_t>(name[0] - u'a' + u'A');
  return name;
}

} // namespace

StyleSheet::StyleSheet() = default;

StyleSheet::StyleSheet(const pugi::xml_node &styles) {
  if (!styles)
    return;
  // The w:rPr nodes kept in the entries point into this copy, so later edits to the caller's tree
  // do not reach the sheet.
  pugi::xml_node root = copy_.append_copy(styles);
  pugi::xml_node defaults = root.child("w:docDefaults").child("w:rPrDefault").child("w:rPr");
  applyDirect(defaults, defaults_);
  for (pugi::xml_node style : root.children("w:style")) {
    const std::string type = style.attribute("w:type").value();
    if (type != "paragraph" && type != "character")
      continue;
    const std::string id = style.attribute("w:styleId").value();
    Style entry{displayName(style.child("w:name").attribute("w:val").value()),
                style.child("w:basedOn").attribute("w:val").value(), style.child("w:rPr")};
    if (entry.name.empty())
      entry.name = toUtf16(id);
    // A missing w:default means no, hence the "0"; a toggle such as w:b is the other way round and
    // is on when its value is missing.
    if (type == "paragraph" && parseOnOff(style.attribute("w:default").as_string("0")))
      defaultParagraph_ = entry.name;
    // The first style of a name keeps it. This must precede the next line, which moves the entry
    // away.
    idsByName_.emplace(entry.name, id);
    styles_.emplace(id, std::move(entry));
  }
}

std::u16string StyleSheet::nameOf(const std::string &styleId) const {
  auto found = styles_.find(styleId);
  return found == styles_.end() ? toUtf16(styleId) : found->second.name;
}

// An unknown name still gets an id, by dropping its spaces: "List Bullet" gives "ListBullet".
std::string StyleSheet::idOf(const std::u16string &name) const {
  auto found = idsByName_.find(name);
  if (found != idsByName_.end())
    return found->second;
  std::string id;
  for (char c : toUtf8(name))
    if (c != ' ')
      id += c;
  return id;
}

// The base style is applied before the style itself, so the nearer definition overrides. An
// unknown id ends the chain quietly, and in a loop the styles at depths 0 to 32 are applied before
// it stops.
void StyleSheet::applyStyleChain(const std::string &styleId, CharFormat &format, int depth) const {
  auto found = styles_.find(styleId);
  if (found == styles_.end() || depth > kMaxStyleDepth)
    return;
  if (!found->second.basedOn.empty())
    applyStyleChain(found->second.basedOn, format, depth + 1);
  applyDirect(found->second.rPr, format);
}

CharFormat StyleSheet::baseFormat(const std::u16string &paragraphStyle,
                                  const std::u16string &characterStyle) const {
  auto key = std::make_pair(paragraphStyle, characterStyle);
  if (auto found = baseFormats_.find(key); found != baseFormats_.end())
    return found->second;
  CharFormat format = defaults_;
  applyStyleChain(idOf(paragraphStyle), format, 0);
  if (!characterStyle.empty()) {
    // Laid over the paragraph style, so its settings win where both have one.
    applyStyleChain(idOf(characterStyle), format, 0);
    format.style = characterStyle;
  }
  baseFormats_.emplace(std::move(key), format);
  return format;
}

void StyleSheet::applyRunProperties(const pugi::xml_node &rPr, CharFormat &format) const {
  // Handled before the direct properties wherever it stands in w:rPr, because those must override
  // the character style.
  if (pugi::xml_node style = rPr.child("w:rStyle")) {
    const std::string id = style.attribute("w:val").value();
    applyStyleChain(id, format, 0);
    format.style = nameOf(id);
  }
  applyDirect(rPr, format);
}

void StyleSheet::applyDirect(const pugi::xml_node &rPr, CharFormat &format) const {
  for (pugi::xml_node property : rPr.children()) {
    const std::string_view name = property.name();
    const pugi::xml_attribute val = property.attribute("w:val");
    if (name == "w:rFonts") {
      const char *font = property.attribute("w:ascii").value();
      // When neither attribute names a font, the inherited one stays.
      if (!*font)
        font = property.attribute("w:hAnsi").value();
      if (*font)
        format.fontName = toUtf16(font);
    } else if (name == "w:sz") {
      // Stored in half-points: 21 gives 10.5.
      format.size = static_cast<double>(parseInteger(val.value(), 24)) / 2.0;
    } else if (name == "w:b") {
      // A null value stands for an element without w:val, while an explicit "0" switches off
      // inherited bold.
      format.bold = parseOnOff(val ? val.value() : nullptr);
    } else if (name == "w:i") {
      format.italic = parseOnOff(val ? val.value() : nullptr);
    } else if (name == "w:vanish") {
      format.hidden = parseOnOff(val ? val.value() : nullptr);
    } else if (name == "w:u") {
      format.underline = underlineFromWml(val.value());
    } else if (name == "w:color") {
      format.color = colorFromHex(val.value());
    } else if (name == "w:shd") {
      // The colour is in w:fill; w:val of w:shd names the pattern.
      format.shading = colorFromHex(property.attribute("w:fill").value());
    } else if (name == "w:lang") {
      // A tag that yields 0 leaves the inherited language in place.
      if (const int id = languageIdFromTag(val.value()))
        format.languageId = id;
    }
  }
}

} // namespace host::word::docx
