#include "host/word/docx/docx_document.h"

#include "host/word/docx/docx_error.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/strict_format.h"

#include <cctype>
#include <set>

namespace host::word::docx {

std::unique_ptr<Document> documentFrom(const DocxContent &content) {
  auto document = std::make_unique<Document>();
  document->insertFragment(0, content.body);
  const Position last = document->length() - 1;
  const ParagraphFormat &paragraph = content.finalParagraph;
  document->setParagraphFormat({last, last + 1},
                               {paragraph.style, paragraph.listLevel, paragraph.numbering,
                                paragraph.keptXml, paragraph.sectionXml, paragraph.elementXml});
  const CharFormat &mark = content.finalMarkFormat;
  document->setCharFormat({last, last + 1}, {mark.fontName, mark.size, mark.bold, mark.italic,
                                             mark.underline, mark.color, mark.hidden, mark.shading,
                                             mark.languageId, mark.style, mark.keptXml});
  for (const Fragment::BookmarkCopy &bookmark : content.finalBookmarks)
    document->addBookmark(bookmark.name, bookmark.range);
  for (const Fragment::WrapperCopy &wrapper : content.finalWrappers)
    document->addWrapper(wrapper.level, wrapper.xml, wrapper.range, wrapper.placeholder);
  for (const RevisionCopy &revision : content.revisions)
    document->addRevision(revision.kind, revision.range, revision.author, revision.date);
  document->properties = content.properties;
  document->attachedTemplate = content.attachedTemplate;
  document->customXmlParts = content.customXmlParts;
  document->setSaved(true);
  return document;
}

namespace {

// Everything but the body, which the caller copies.
DocxContent contentBesideBody(const Document &document) {
  DocxContent content;
  const Position last = document.length() - 1;
  content.finalMarkFormat = document.charFormatAt(last);
  content.finalParagraph = document.paragraphFormatAt(last);
  for (const Bookmark *bookmark : document.bookmarks())
    if (const TextRange range = document.bookmarkRange(*bookmark); range.end > last)
      content.finalBookmarks.push_back({bookmark->name, range});
  for (const Wrapper *wrapper : document.wrappers())
    if (const TextRange range = document.wrapperRange(*wrapper); range.end > last)
      content.finalWrappers.push_back({wrapper->level, wrapper->xml, range, wrapper->placeholder});
  for (const Revision *revision : document.revisions())
    content.revisions.push_back(
        {revision->kind, document.revisionRange(*revision), revision->author, revision->date});
  content.properties = document.properties;
  content.attachedTemplate = document.attachedTemplate;
  content.customXmlParts = document.customXmlParts;
  return content;
}

} // namespace

OpenedDocx openDocx(const std::filesystem::path &path, const std::filesystem::path &source,
                    const PackageLimits &limits) {
  Package package = Package::open(path, limits, source);
  convertStrictParts(package);
  const DocxContent content = readDocxContent(package);
  std::unique_ptr<Document> document;
  try {
    document = documentFrom(content);
  } catch (const ModelError &error) {
    throw DocxError(path.string(),
                    std::string("the document's content is inconsistent (") + error.what() + ")");
  }
  const std::filesystem::path full = std::filesystem::absolute(path);
  document->name = full.filename().string();
  document->fullName = full.string();
  document->path = full.parent_path().string();
  return {std::move(document), std::move(package)};
}

// Word tells a template from a document by the main part's type and refuses a .docx whose main
// part says template; the name saved to decides, as when Word saves as.
void setMainPartType(Package &package, const std::filesystem::path &path) {
  std::string extension = path.extension().string();
  for (char &c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool templateFile = extension == ".dot" || extension == ".dotx";
  const std::string main = package.mainPart();
  if (!main.empty())
    package.contentTypes().setOverride(main, templateFile ? contenttype::kTemplate
                                                          : contenttype::kDocument);
}

// An override naming a part the package does not hold makes Word call the file damaged.
// Part names in overrides compare ignoring case, as the package's own lookups of types do.
void dropOverridesOfMissingParts(Package &package) {
  auto lower = [](std::string name) {
    for (char &c : name)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  };
  std::set<std::string> held;
  for (const std::string &part : package.partNames())
    held.insert(lower(part));
  std::vector<std::string> missing;
  for (const auto &[part, type] : package.contentTypes().overrides()) {
    std::string source;
    const bool relationshipsPart =
        relationshipsSource(part, source) && package.findRelationships(source);
    if (!held.count(lower(part)) && !relationshipsPart)
      missing.push_back(part);
  }
  for (const std::string &part : missing)
    package.contentTypes().removeOverride(part);
}

std::string saveDocx(const Document &document, Package &package, const std::filesystem::path &path,
                     Reopening reopening) {
  {
    // The writers read the body's text and tables where they lie, and copy the comments one at a
    // time as the comments part is written: all at once, they are most of a report's copy (a
    // region's link each). What the copy holds goes before the zip step.
    DocxContent content = contentBesideBody(document);
    Document::StoryCopy body(document, document.length() - 1, content.body);
    // Revisions travel in content.revisions, which may take in the final paragraph mark.
    content.body.revisions.clear();
    content.bodyLength = body.length();
    content.readBody = [&body](Position start, Position end, std::u16string &text,
                               std::vector<StyledRun> &runs) { body.read(start, end, text, runs); };
    content.bodyTables = &body;
    content.commentAnchors = std::move(body.anchors);
    content.commentCopy = [&body](std::size_t i) { return body.comment(i); };
    writeDocxContent(package, std::move(content));
  }
  setMainPartType(package, path);
  dropOverridesOfMissingParts(package);
  return package.save(path, kSaveCompressionLevel, reopening);
}

} // namespace host::word::docx
