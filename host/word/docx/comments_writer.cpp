#include "host/word/docx/comments_writer.h"

#include "host/word/docx/comment_escapes.h"
#include "host/word/docx/deflated_text.h"
#include "host/word/docx/kept_comment_text.h"
#include "host/word/docx/ole_date.h"
#include "host/word/docx/paragraph_properties.h"
#include "host/word/docx/relationship_cleanup.h"
#include "host/word/docx/run_properties.h"
#include "host/word/docx/utf.h"
#include "host/word/docx/xml_namespaces.h"
#include "host/word/docx/xml_part.h"

#include <iterator>
#include <set>

namespace host::word::docx {

namespace {

struct CommentPart {
  const char *type;
  const char *contentType;
  const char *defaultName;
  const char *root;
  const char *prefix;
};

const CommentPart kComments{reltype::kComments, contenttype::kComments, "word/comments.xml",
                            "w:comments", "w"};
const CommentPart kCompanions[] = {
    {reltype::kCommentsExtended, contenttype::kCommentsExtended, "word/commentsExtended.xml",
     "w15:commentsEx", "w15"},
    {reltype::kCommentsIds, contenttype::kCommentsIds, "word/commentsIds.xml", "w16cid:commentsIds",
     "w16cid"},
    {reltype::kCommentsExtensible, contenttype::kCommentsExtensible, "word/commentsExtensible.xml",
     "w16cex:commentsExtensible", "w16cex"},
};

// Paragraph and durable ids are below 0x80000000, as Word requires; these ranges are ours.
constexpr std::uint32_t kFirstParaId = 0x10000001;
constexpr std::uint32_t kFirstDurableId = 0x20000001;

void removeCommentPart(Package &package, const std::string &main, const CommentPart &kind) {
  for (const Relationship &item : package.relationships(main).removeType(kind.type))
    if (!item.external)
      package.removePart(resolveTarget(main, item.target));
}

// The name of the part of `kind`, related to the main part when it was not yet.
std::string partFor(Package &package, const std::string &main, const CommentPart &kind) {
  std::string name = package.relatedPart(main, kind.type);
  if (name.empty()) {
    name = kind.defaultName;
    for (int n = 2; package.hasPart(name); ++n)
      name = std::string(kind.defaultName)
                 .insert(std::string(kind.defaultName).size() - 4, std::to_string(n));
    package.relationships(main).add(kind.type, targetFor(main, name));
  }
  return name;
}

// A fresh root for the part of `kind`, replacing whatever it held.
pugi::xml_node freshPart(Package &package, const std::string &main, const CommentPart &kind,
                         std::initializer_list<const char *> prefixes) {
  pugi::xml_document &document = package.createXml(partFor(package, main, kind), kind.contentType);
  pugi::xml_node root = document.append_child(kind.root);
  for (const char *prefix : prefixes)
    root.append_attribute((std::string("xmlns:") + prefix).c_str()) = namespaceUri(prefix);
  return root;
}

// Sets an attribute the writer owns, over a kept one of the same name.
void setOwn(pugi::xml_node node, const char *name, const char *value) {
  pugi::xml_attribute attribute = node.attribute(name);
  (attribute ? attribute : node.append_attribute(name)).set_value(value);
}

void writeCommentText(pugi::xml_node comment, const Fragment &fragment,
                      const Fragment::CommentCopy &copy, const StyleSheet &styles,
                      ParagraphPropertiesCache &paragraphProperties,
                      RunPropertiesCache &runProperties, std::uint32_t &nextParaId,
                      std::string &lastParaId) {
  // Each character's style, the comment's closing paragraph mark last.
  std::vector<RunStyle> charStyles;
  charStyles.reserve(copy.text.size() + 1);
  for (const StyledRun &run : copy.textRuns)
    charStyles.insert(charStyles.end(), static_cast<std::size_t>(run.length), run.style);
  charStyles.resize(copy.text.size(), RunStyle{});
  const std::u16string text = copy.text + wch::ParagraphMark;
  std::size_t start = 0;
  for (std::size_t end = 0; end < text.size(); ++end) {
    if (text[end] != wch::ParagraphMark)
      continue;
    pugi::xml_node paragraph = comment.append_child("w:p");
    const bool last = end + 1 == text.size();
    const RunStyle markStyle = !last ? charStyles[end] : copy.endStyle.value_or(RunStyle{});
    const bool formatted = !last || copy.endStyle;
    const ParagraphFormat format =
        formatted ? fragment.paraFormats[markStyle.paraFormat] : ParagraphFormat{};
    if (formatted)
      paragraphProperties.apply(paragraph, markStyle.paraFormat, markStyle.charFormat);
    lastParaId = hexId(nextParaId++);
    setOwn(paragraph, "w14:paraId", lastParaId.c_str());
    setOwn(paragraph, "w14:textId", "77777777");
    if (start == 0)
      paragraph.append_child("w:r").append_child("w:annotationRef");

    pugi::xml_node run;
    std::uint32_t runFormat = UINT32_MAX;
    // Text goes out a stretch at a time: [from, i) is what the current run has not written yet.
    std::size_t from = start;
    auto flush = [&](std::size_t to) {
      if (to > from) {
        pugi::xml_node node = run.append_child("w:t");
        node.append_attribute("xml:space") = "preserve";
        node.text() =
            toUtf8(escapeCommentText(std::u16string_view(text).substr(from, to - from))).c_str();
      }
      from = to;
    };
    const std::u16string &paragraphStyle =
        formatted ? format.style : styles.defaultParagraphStyle();
    for (std::size_t i = start; i < end; ++i) {
      const char16_t c = text[i];
      const RunStyle style = charStyles[i];
      if (i == start || style.charFormat != runFormat) {
        flush(i);
        run = paragraph.append_child("w:r");
        runFormat = style.charFormat;
        runProperties.apply(run, style.charFormat, paragraphStyle);
      }
      if (c == u'\t' || c == wch::LineBreak) {
        flush(i);
        run.append_child(c == u'\t' ? "w:tab" : "w:br");
        from = i + 1;
      }
    }
    flush(end);
    start = end + 1;
  }
}

// Appends what companion part `k` (of kCompanions) says of a comment. Its elements'
// attributes are ids and dates, which need no escaping.
void appendCompanionElement(TextDeflater &part, std::size_t k, std::string_view lastParaId,
                            std::string_view durable, std::string_view date) {
  auto attribute = [&](std::string_view name, std::string_view value) {
    for (const std::string_view piece :
         {std::string_view(" "), name, std::string_view("=\""), value, std::string_view("\"")})
      part.append(piece);
  };
  switch (k) {
  case 0:
    part.append("<w15:commentEx");
    attribute("w15:paraId", lastParaId);
    part.append(" w15:done=\"0\"/>");
    break;
  case 1:
    part.append("<w16cid:commentId");
    attribute("w16cid:paraId", lastParaId);
    attribute("w16cid:durableId", durable);
    part.append("/>");
    break;
  default:
    part.append("<w16cex:commentExtensible");
    attribute("w16cex:durableId", durable);
    if (!date.empty())
      attribute("w16cex:dateUtc", date);
    part.append("/>");
    break;
  }
}

} // namespace

std::set<std::string> commentPartsReplaced(const Package &package, const DocxContent &content) {
  const std::string main = package.mainPart();
  if (!content.commentAnchors.empty())
    return {package.relatedPart(main, kComments.type)};
  std::set<std::string> parts;
  if (const Relationships *relationships = package.findRelationships(main))
    for (const Relationship &item : relationships->all())
      if (item.type == kComments.type && !item.external)
        parts.insert(resolveTarget(main, item.target));
  return parts;
}

StoryIds writeComments(Package &package, const StyleSheet &styles, DocxContent &content) {
  const std::string main = package.mainPart();
  const std::size_t count = content.commentAnchors.size();
  if (count == 0) {
    removeCommentPart(package, main, kComments);
    for (const CommentPart &kind : kCompanions)
      removeCommentPart(package, main, kind);
    return {};
  }
  pugi::xml_node root = freshPart(package, main, kComments, {"w", "r", "w14"});
  const std::string part = package.relatedPart(main, kComments.type);
  // The companion parts say a line of each comment, deflated as the comments are written: held
  // as a record per comment instead, they would take three times that until the package is.
  TextDeflater companions[] = {TextDeflater(kSaveCompressionLevel),
                               TextDeflater(kSaveCompressionLevel),
                               TextDeflater(kSaveCompressionLevel)};
  static_assert(std::size(companions) == std::size(kCompanions));
  // Comments made in one run share their dates: each is made text once.
  std::string date;
  ParagraphPropertiesCache paragraphProperties(content.body.paraFormats, content.body.charFormats,
                                               styles);
  RunPropertiesCache runProperties(content.body.charFormats, styles);
  // The elements written here are of the namespaces declared above; others can come only with
  // kept markup: kept comment text, and the kept properties the caches hold once per format.
  UsedPrefixes used;
  // Each comment is built in a tree, written out as text and dropped: no tree holds more than
  // one. Kept markup is built in the part's tree, where it declares the namespaces it brings.
  TextDeflater text(kSaveCompressionLevel);
  XmlTextWriter out(text);
  pugi::xml_document scratch;
  StoryIds ids;
  std::set<std::string> references;
  std::uint32_t nextParaId = kFirstParaId;
  OleDate lastDate = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Fragment::CommentCopy copy = content.commentCopy(i);
    const bool kept = keptTextApplies(content.body, copy);
    pugi::xml_node comment = (kept ? root : scratch).append_child("w:comment");
    comment.append_attribute("w:id") = i;
    comment.append_attribute("w:author") = toUtf8(copy.author).c_str();
    if (i == 0 || copy.date != lastDate)
      date = isoFromOleDate(copy.date);
    lastDate = copy.date;
    if (!date.empty())
      comment.append_attribute("w:date") = date.c_str();
    comment.append_attribute("w:initials") = toUtf8(copy.initials).c_str();
    std::string lastParaId;
    if (kept) {
      lastParaId = writeKeptCommentText(package, part, comment, *copy.keptText, nextParaId);
      used.addContentOf(comment);
      ids.addContentOf(comment);
      noteRelationshipReferences(comment, references);
      out.print(comment);
      root.remove_child(comment);
    } else {
      writeCommentText(comment, content.body, copy, styles, paragraphProperties, runProperties,
                       nextParaId, lastParaId);
      out.print(comment);
      scratch.reset();
    }
    const std::string durable = hexId(kFirstDurableId + static_cast<std::uint32_t>(i));
    for (std::size_t k = 0; k < std::size(companions); ++k)
      appendCompanionElement(companions[k], k, lastParaId, durable, date);
  }
  // Text written from the model holds, besides the paragraph ids given out in order, only what
  // the caches wrote once per format; the cached paragraphs' own ids are not written.
  ids.numberedFrom = kFirstParaId;
  ids.numberedTo = nextParaId;
  for (pugi::xml_node paragraph : paragraphProperties.written().children()) {
    noteRelationshipReferences(paragraph, references);
    for (pugi::xml_node properties : paragraph.children())
      ids.addContentOf(properties);
  }
  ids.addContentOf(runProperties.written());
  noteRelationshipReferences(runProperties.written(), references);
  used.addContentOf(paragraphProperties.written());
  used.addContentOf(runProperties.written());
  used.declareOn(root);
  package.setTextAt(part, root.append_child(pugi::node_pi), text.finish());
  // Relationships of comment text written before and not written now go with their parts.
  dropUnusedRelationships(package, part, references);

  for (std::size_t k = 0; k < std::size(kCompanions); ++k) {
    const std::string name = partFor(package, main, kCompanions[k]);
    pugi::xml_node shell =
        package.createXml(name, kCompanions[k].contentType).append_child(kCompanions[k].root);
    shell.append_attribute((std::string("xmlns:") + kCompanions[k].prefix).c_str()) =
        namespaceUri(kCompanions[k].prefix);
    package.setTextAt(name, shell.append_child(pugi::node_pi), companions[k].finish());
  }
  return ids;
}

} // namespace host::word::docx
