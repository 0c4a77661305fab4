/*
 * Reads and edits the character formatting of single styles in the package's styles XML. A style
 * is picked by a StyleIdentity, and its effective formatting is worked out by a StyleSheet. Since
 * a sheet works on its own copy of the XML, a new one is built after each edit that must be seen.
 * A change is made by resolving the style with and without its own properties and writing what
 * differs.
 */
#include "host/word/docx/style_definitions.h"

#include "host/word/docx/docx_file.h"
#include "host/word/docx/kept_properties.h"
#include "host/word/docx/run_properties.h"
#include "host/word/docx/style_sheet.h"
#include "host/word/docx/utf.h"

#include <vector>

namespace host::word::docx {

namespace {

pugi::xml_node styleElement(pugi::xml_node root, const std::string &id) {
  for (pugi::xml_node style : root.children("w:style"))
    if (id == style.attribute("w:styleId").value())
      return style;
  return {};
}

pugi::xml_node defineStyle(pugi::xml_node root, const StyleIdentity &identity) {
  // Built before the new element is added, so the default paragraph style is looked up among the
  // styles already there.
  const StyleSheet known(root);
  pugi::xml_node style = root.append_child("w:style");
  style.append_attribute("w:type") = identity.character ? "character" : "paragraph";
  style.append_attribute("w:styleId") = identity.id.c_str();
  style.append_child("w:name").append_attribute("w:val") = toUtf8(identity.name).c_str();
  const std::string normal = known.idOf(known.defaultParagraphStyle());
  // The default paragraph style must not be based on itself, and a character style cannot be based
  // on a paragraph style.
  if (!identity.character && identity.id != normal)
    style.append_child("w:basedOn").append_attribute("w:val") = normal.c_str();
  return style;
}

// The style's w:rPr, made in its place among the style's children when missing.
pugi::xml_node runProperties(pugi::xml_node style) {
  if (pugi::xml_node rPr = style.child("w:rPr"))
    return rPr;
  // The schema puts these after w:rPr. They are listed in schema order, so the first one found
  // marks the right place.
  for (const char *later : {"w:tblPr", "w:trPr", "w:tcPr", "w:tblStylePr"})
    if (pugi::xml_node next = style.child(later))
      return style.insert_child_before("w:rPr", next);
  return style.append_child("w:rPr");
}

// Takes out what the model holds, so that the style's own formatting can be written anew.
void removeModelledProperties(pugi::xml_node rPr) {
  // Gathered first, because removing a child while walking the children would break the iteration.
  std::vector<pugi::xml_node> modelled;
  for (pugi::xml_node property : rPr.children())
    if (modelledRunProperty(property))
      modelled.push_back(property);
  for (pugi::xml_node property : modelled) {
    const std::string_view name = property.name();
    // These elements carry several values in attributes, not all held by the model; the element
    // stays while any attribute is left.
    if (name == "w:rFonts" || name == "w:lang") {
      removeModelledRunPart(property);
      if (property.first_attribute())
        continue;
    }
    rPr.remove_child(property);
  }
}

} // namespace

std::optional<StyleIdentity> builtInStyle(long identifier) {
  switch (identifier) {
  case -1:
    return StyleIdentity{"Normal", u"Normal", false};
  case -31:
    return StyleIdentity{"CommentText", u"annotation text", false};
  case -40:
    return StyleIdentity{"CommentReference", u"annotation reference", true};
  default:
    return std::nullopt;
  }
}

// The first match in document order wins. A style without a w:name is found by its id, which the
// sheet uses as its name.
std::optional<StyleIdentity> namedStyle(Package &package, const std::u16string &name) {
  const pugi::xml_node root = stylesRoot(package);
  const StyleSheet sheet(root);
  for (pugi::xml_node style : root.children("w:style")) {
    const std::string type = style.attribute("w:type").value();
    if (type != "paragraph" && type != "character")
      continue;
    const std::u16string stored = toUtf16(style.child("w:name").attribute("w:val").value());
    const std::string id = style.attribute("w:styleId").value();
    if (stored == name || sheet.nameOf(id) == name)
      return StyleIdentity{id, stored, type == "character"};
  }
  return std::nullopt;
}

// A character style is resolved on top of the default paragraph style. A style the part lacks adds
// nothing to what lies below it.
CharFormat definedFormat(Package &package, const StyleIdentity &style) {
  const StyleSheet sheet(stylesRoot(package));
  CharFormat format = style.character
                          ? sheet.baseFormat(sheet.defaultParagraphStyle(), sheet.nameOf(style.id))
                          : sheet.baseFormat(sheet.nameOf(style.id));
  format.style.clear();
  return format;
}

void changeDefinition(Package &package, const StyleIdentity &style,
                      const CharFormatChange &change) {
  pugi::xml_node root = stylesRoot(package);
  pugi::xml_node element = styleElement(root, style.id);
  if (!element)
    element = defineStyle(root, style);
  // Must be read before the style's own properties are removed, and the base after. With own bold
  // over an inherited size of 12, setting italic gives bold, italic and 12 against a base of 12,
  // so the size stays inherited.
  CharFormat wanted = definedFormat(package, style);
  change.applyTo(wanted);
  pugi::xml_node rPr = runProperties(element);
  removeModelledProperties(rPr);
  // What the style gives without its own formatting: the rest is written as its own.
  CharFormat base = definedFormat(package, style);
  wanted.keptXml.clear();
  base.keptXml.clear();
  wanted.style.clear();
  writeRunProperties(rPr, wanted, base, StyleSheet(root));
  // Comes last, since properties left in place and newly written ones are now mixed, and the
  // schema fixes their order.
  orderProperties(rPr, PropertyKind::Run);
}

} // namespace host::word::docx
