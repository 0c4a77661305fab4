#include "host/word/docx/docx_file.h"

#include "host/word/docx/comments_writer.h"
#include "host/word/docx/custom_xml_parts.h"
#include "host/word/docx/document_properties_part.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/relationship_cleanup.h"
#include "host/word/docx/story_reader.h"
#include "host/word/docx/story_writer.h"
#include "host/word/docx/style_sheet.h"
#include "host/word/docx/unique_ids.h"
#include "host/word/docx/utf.h"

#include "host/word/docx/xml_part.h"
#include <set>

namespace host::word::docx {

namespace {

StyleSheet styleSheetOf(Package &package) {
  const std::string part = package.relatedPart(package.mainPart(), reltype::kStyles);
  return part.empty() ? StyleSheet() : StyleSheet(package.xml(part).document_element());
}

constexpr const char *kNewDocument =
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><w:body><w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/></w:sectPr></w:body></w:document>)";

// The styles a new document has: the model's default formatting as the document defaults.
constexpr const char *kNewStyles =
    R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:cs="Times New Roman"/><w:sz w:val="24"/><w:lang w:val="en-US"/></w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults><w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style><w:style w:type="character" w:default="1" w:styleId="DefaultParagraphFont"><w:name w:val="Default Paragraph Font"/></w:style><w:style w:type="paragraph" w:styleId="CommentText"><w:name w:val="annotation text"/><w:basedOn w:val="Normal"/><w:rPr><w:sz w:val="20"/></w:rPr></w:style><w:style w:type="character" w:styleId="CommentReference"><w:name w:val="annotation reference"/><w:rPr><w:sz w:val="16"/></w:rPr></w:style></w:styles>)";

void addStylesPart(Package &package) {
  const std::string main = package.mainPart();
  const std::string part = resolveTarget(main, "styles.xml");
  parseXmlPart(package.createXml(part, contenttype::kStyles), kNewStyles, package.file(), part);
  package.relationships(main).add(reltype::kStyles, targetFor(main, part));
}

// Styles the document uses but the styles part lacks (a style set by name through the object
// model) are defined, so that the names survive the file.
void defineMissingStyles(Package &package, const DocxContent &content) {
  std::set<std::u16string> paragraphStyles{content.finalParagraph.style}, characterStyles;
  for (const ParagraphFormat &format : content.body.paraFormats)
    paragraphStyles.insert(format.style);
  for (const CharFormat &format : content.body.charFormats)
    if (!format.style.empty())
      characterStyles.insert(format.style);
  pugi::xml_node root = stylesRoot(package);
  const StyleSheet known(root);
  auto define = [&](const std::u16string &name, const char *type) {
    if (name.empty() || known.hasStyle(name))
      return;
    pugi::xml_node style = root.append_child("w:style");
    style.append_attribute("w:type") = type;
    style.append_attribute("w:customStyle") = "1";
    style.append_attribute("w:styleId") = known.idOf(name).c_str();
    style.append_child("w:name").append_attribute("w:val") = xmlText(name).c_str();
    if (std::string_view(type) == "paragraph" && name != known.defaultParagraphStyle())
      style.append_child("w:basedOn").append_attribute("w:val") =
          known.idOf(known.defaultParagraphStyle()).c_str();
  };
  for (const std::u16string &name : paragraphStyles)
    define(name, "paragraph");
  for (const std::u16string &name : characterStyles)
    define(name, "character");
}

// Once the story is written, the comments need only the format lists.
void releaseStory(Fragment &body) {
  Fragment rest;
  rest.charFormats = std::move(body.charFormats);
  rest.paraFormats = std::move(body.paraFormats);
  body = std::move(rest);
}

// The parts of the main part that are read and written anew: one that lies outside the package
// (another file, a device) or is missing cannot be read, nor the document saved beside it.
void refuseUnreachableParts(const Package &package) {
  static const std::pair<const char *, const char *> kFollowed[] = {
      {reltype::kComments, "comments"}, {reltype::kStyles, "styles"}};
  const std::string main = package.mainPart();
  const Relationships *relationships = package.findRelationships(main);
  if (!relationships)
    return;
  for (const auto &[type, what] : kFollowed) {
    const Relationship *item = relationships->byType(type);
    if (!item)
      continue;
    const std::string part = item->external ? std::string() : resolveTarget(main, item->target);
    if (part.empty())
      throw DocxError(package.file(), std::string("the ") + what + " part of " + main +
                                          " points outside the package, to " + item->target);
    if (!package.hasPart(part))
      throw DocxError(package.file(), std::string("the ") + what + " part of " + main + ", " +
                                          part + ", is missing from the package");
  }
}

} // namespace

pugi::xml_node stylesRoot(Package &package) {
  if (package.relatedPart(package.mainPart(), reltype::kStyles).empty())
    addStylesPart(package);
  return package.xml(package.relatedPart(package.mainPart(), reltype::kStyles)).document_element();
}

DocxContent readDocxContent(Package &package) {
  refuseUnreachableParts(package);
  DocxContent content;
  const StyleSheet styles = styleSheetOf(package);
  readStories(package, styles, content);
  readDocumentProperties(package, content);
  readCustomXmlParts(package, content);
  // What was read was checked as it was inflated; a damaged part nobody read is told now too.
  package.checkHeldParts();
  return content;
}

void writeDocxContent(Package &package, DocxContent &&content) {
  defineMissingStyles(package, content);
  const StyleSheet styles = styleSheetOf(package);
  WrittenStory story = writeStories(package, styles, content);
  releaseStory(content.body);
  const StoryIds commentIds = writeComments(package, styles, content);
  writeDocumentProperties(package, content);
  writeCustomXmlParts(package, content);
  const std::string main = package.mainPart();
  dropUnusedRelationships(package, main, story.references);
  // The comments are written after the story and take the ids they had; the story was
  // renumbered against the other stories only, which is all it needs unless it kept or was
  // given an id the comments use: then it is renumbered again, against them too.
  if (story.ids.clashesWith(commentIds))
    makeStoryIdsUnique(package, main, {package.relatedPart(main, reltype::kComments)}, commentIds);
}

Package newDocxPackage() {
  Package package;
  ContentTypes &types = package.contentTypes();
  types.setDefault("rels", contenttype::kRelationships);
  types.setDefault("xml", contenttype::kXml);
  for (const char *extension : {"png", "jpeg", "gif", "bmp"})
    types.setDefault(extension, imageContentType(extension));
  auto addXml = [&](const char *name, const char *xml, const char *contentType) {
    pugi::xml_document &document = package.createXml(name, contentType);
    parseXmlPart(document, xml, "new document", name);
  };
  addXml("word/document.xml", kNewDocument, contenttype::kDocument);
  addXml("word/styles.xml", kNewStyles, contenttype::kStyles);
  package.relationships("").add(reltype::kOfficeDocument, "word/document.xml");
  package.relationships("word/document.xml").add(reltype::kStyles, "styles.xml");
  return package;
}

} // namespace host::word::docx
