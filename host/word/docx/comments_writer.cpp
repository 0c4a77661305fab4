#include "host/word/docx/comments_writer.h"

#include "host/word/docx/comment_escapes.h"
#include "host/word/docx/deflated_text.h"
#include "host/word/docx/kept_comment_text.h"
#include "host/word/docx/ole_date.h"
#include "host/word/docx/paragraph_properties.h"
#include "host/word/docx/printed_text.h"
#include "host/word/docx/relationship_cleanup.h"
#include "host/word/docx/run_properties.h"
#include "host/word/docx/utf.h"
#include "host/word/docx/xml_namespaces.h"
#include "host/word/docx/xml_part.h"

#include <iterator>
#include <set>
#include <unordered_map>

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

// The style of each character of a comment's text, asked for at growing positions: read along
// the runs, not spread out a style a character. Characters past the runs have the default.
class RunStyleCursor {
public:
  explicit RunStyleCursor(const std::vector<StyledRun> &runs) : runs_(runs) {}
  RunStyle at(std::size_t i) {
    while (run_ < runs_.size() && start_ + static_cast<std::size_t>(runs_[run_].length) <= i)
      start_ += static_cast<std::size_t>(runs_[run_++].length);
    return run_ < runs_.size() ? runs_[run_].style : RunStyle{};
  }

private:
  const std::vector<StyledRun> &runs_;
  std::size_t run_ = 0;
  std::size_t start_ = 0; // where run_ starts
};

// What a comment's text is made of, in order, for the writer that puts it into the part.
class CommentTextSink {
public:
  virtual ~CommentTextSink() = default;
  // A paragraph, with its mark's style when it is formatted and its id when it has one; the
  // first holds the annotation reference.
  virtual void paragraph(const RunStyle *markStyle, const std::string &paraId, bool first) = 0;
  virtual void run(std::uint32_t charFormat, const std::u16string &paragraphStyle) = 0;
  virtual void text(std::u16string_view text) = 0;
  virtual void tabOrBreak(bool tab) = 0;
  virtual void endParagraph() = 0;
};

// Calls `sink` for the comment's paragraphs and runs. A comment with extension entries gives
// its paragraphs ids, which the entries are keyed by: the last one's goes to `lastParaId`.
void walkCommentText(const Fragment &fragment, const Fragment::CommentCopy &copy,
                     const StyleSheet &styles, std::uint32_t &nextParaId, std::string &lastParaId,
                     CommentTextSink &sink) {
  // The paragraph marks' styles and the characters' are each asked for in text order.
  RunStyleCursor markStyles(copy.textRuns);
  RunStyleCursor charStyles(copy.textRuns);
  const std::u16string &text = copy.text;
  const std::size_t closingMark = text.size();
  std::size_t start = 0;
  for (std::size_t end = 0; end <= closingMark; ++end) {
    if (end < closingMark && text[end] != wch::ParagraphMark)
      continue;
    const bool last = end == closingMark;
    const RunStyle markStyle = !last ? markStyles.at(end) : copy.endStyle.value_or(RunStyle{});
    const bool formatted = !last || copy.endStyle;
    if (copy.extensions.any())
      lastParaId = hexId(nextParaId++);
    sink.paragraph(formatted ? &markStyle : nullptr, lastParaId, start == 0);

    std::uint32_t runFormat = UINT32_MAX;
    // Text goes out a stretch at a time: [from, i) is what the current run has not written yet.
    std::size_t from = start;
    auto flush = [&](std::size_t to) {
      if (to > from)
        sink.text(std::u16string_view(text).substr(from, to - from));
      from = to;
    };
    const std::u16string &paragraphStyle = formatted
                                               ? fragment.paraFormats[markStyle.paraFormat].style
                                               : styles.defaultParagraphStyle();
    for (std::size_t i = start; i < end; ++i) {
      const char16_t c = text[i];
      const RunStyle style = charStyles.at(i);
      if (i == start || style.charFormat != runFormat) {
        flush(i);
        runFormat = style.charFormat;
        sink.run(style.charFormat, paragraphStyle);
      }
      if (c == u'\t' || c == wch::LineBreak) {
        flush(i);
        sink.tabOrBreak(c == u'\t');
        from = i + 1;
      }
    }
    flush(end);
    sink.endParagraph();
    start = end + 1;
  }
}

// Builds the comment's text in its element's tree.
class CommentTree : public CommentTextSink {
public:
  CommentTree(pugi::xml_node comment, ParagraphPropertiesCache &paragraphProperties,
              RunPropertiesCache &runProperties)
      : comment_(comment), paragraphProperties_(paragraphProperties),
        runProperties_(runProperties) {}

  void paragraph(const RunStyle *markStyle, const std::string &paraId, bool first) override {
    paragraph_ = comment_.append_child("w:p");
    if (markStyle)
      paragraphProperties_.apply(paragraph_, markStyle->paraFormat, markStyle->charFormat);
    if (!paraId.empty()) {
      setOwn(paragraph_, "w14:paraId", paraId.c_str());
      setOwn(paragraph_, "w14:textId", "77777777");
    } else {
      // The ids the paragraph was read with would name each copy of it alike.
      paragraph_.remove_attribute("w14:paraId");
      paragraph_.remove_attribute("w14:textId");
    }
    if (first)
      paragraph_.append_child("w:r").append_child("w:annotationRef");
  }
  void run(std::uint32_t charFormat, const std::u16string &paragraphStyle) override {
    run_ = paragraph_.append_child("w:r");
    runProperties_.apply(run_, charFormat, paragraphStyle);
  }
  void text(std::u16string_view text) override {
    const std::string utf8 = toUtf8(escapeCommentText(text));
    pugi::xml_node node = run_.append_child("w:t");
    if (needsPreservedSpace(utf8))
      node.append_attribute("xml:space") = "preserve";
    node.text() = utf8.c_str();
  }
  void tabOrBreak(bool tab) override { run_.append_child(tab ? "w:tab" : "w:br"); }
  void endParagraph() override {}

private:
  pugi::xml_node comment_;
  ParagraphPropertiesCache &paragraphProperties_;
  RunPropertiesCache &runProperties_;
  pugi::xml_node paragraph_;
  pugi::xml_node run_;
};

// Writes the comment's text straight as text, as CommentTree's tree prints: a report's comments
// are written by the hundred thousand, and a tree each costs more than the rest of their save.
// An element left empty closes itself, as a printed one does.
class CommentText : public CommentTextSink {
public:
  CommentText(std::string &out, ParagraphPropertiesCache &paragraphProperties,
              RunPropertiesCache &runProperties)
      : out_(out), paragraphProperties_(paragraphProperties), runProperties_(runProperties) {}

  // Whether the comment's paragraphs bring no attributes of their own, which only the tree
  // places among those it sets.
  static bool serves(const Fragment &fragment, const Fragment::CommentCopy &copy) {
    auto plain = [&](const RunStyle &style) {
      return fragment.paraFormats[style.paraFormat].elementXml.empty();
    };
    RunStyleCursor marks(copy.textRuns);
    for (std::size_t i = 0; i < copy.text.size(); ++i)
      if (copy.text[i] == wch::ParagraphMark && !plain(marks.at(i)))
        return false;
    return !copy.endStyle || plain(*copy.endStyle);
  }

  void paragraph(const RunStyle *markStyle, const std::string &paraId, bool first) override {
    out_ += "<w:p";
    if (!paraId.empty()) {
      out_ += " w14:paraId=\"";
      out_ += paraId;
      out_ += "\" w14:textId=\"77777777\"";
    }
    paragraphOpen_ = true;
    if (markStyle)
      child(paragraphProperties_.text(markStyle->paraFormat, markStyle->charFormat));
    if (first)
      child("<w:r><w:annotationRef/></w:r>");
  }
  void run(std::uint32_t charFormat, const std::u16string &paragraphStyle) override {
    closeRun();
    child("<w:r");
    runOpen_ = true;
    runTagOpen_ = true;
    runChild(runProperties_.text(charFormat, paragraphStyle));
  }
  void text(std::u16string_view text) override {
    const std::string utf8 = toUtf8(escapeCommentText(text));
    runChild(needsPreservedSpace(utf8) ? "<w:t xml:space=\"preserve\">" : "<w:t>");
    appendEscaped(out_, utf8, false);
    out_ += "</w:t>";
  }
  void tabOrBreak(bool tab) override { runChild(tab ? "<w:tab/>" : "<w:br/>"); }
  void endParagraph() override {
    closeRun();
    out_ += paragraphOpen_ ? "/>" : "</w:p>";
    paragraphOpen_ = false;
  }

private:
  // Appends a child of the paragraph (of the run), closing its start tag first.
  void child(std::string_view xml) { appendInside(out_, paragraphOpen_, xml); }
  void runChild(std::string_view xml) { appendInside(out_, runTagOpen_, xml); }
  void closeRun() {
    if (runOpen_)
      out_ += runTagOpen_ ? "/>" : "</w:r>";
    runOpen_ = false;
    runTagOpen_ = false;
  }

  std::string &out_;
  ParagraphPropertiesCache &paragraphProperties_;
  RunPropertiesCache &runProperties_;
  bool paragraphOpen_ = false; // the paragraph's start tag waits for its first child
  bool runOpen_ = false;
  bool runTagOpen_ = false; // the run's start tag waits for its first child
};

// The comment element's start tag, as its tree prints.
void appendCommentStart(std::string &out, std::size_t id, const Fragment::CommentCopy &copy,
                        const std::string &date) {
  out += "<w:comment w:id=\"";
  out += std::to_string(id);
  out += "\" w:author=\"";
  appendEscaped(out, xmlText(copy.author), true);
  if (!date.empty()) {
    out += "\" w:date=\"";
    appendEscaped(out, date, true);
  }
  out += "\" w:initials=\"";
  appendEscaped(out, xmlText(copy.initials), true);
  out += "\">";
}

// Appends what companion part `k` (of kCompanions) says of a comment. Its elements'
// attributes are ids and dates, which need no escaping.
void appendCompanionElement(TextDeflater &part, std::size_t k, std::string_view lastParaId,
                            std::string_view parentParaId, std::string_view durable,
                            std::string_view date, bool done) {
  auto attribute = [&](std::string_view name, std::string_view value) {
    for (const std::string_view piece :
         {std::string_view(" "), name, std::string_view("=\""), value, std::string_view("\"")})
      part.append(piece);
  };
  switch (k) {
  case 0:
    part.append("<w15:commentEx");
    attribute("w15:paraId", lastParaId);
    if (!parentParaId.empty())
      attribute("w15:paraIdParent", parentParaId);
    part.append(done ? " w15:done=\"1\"/>" : " w15:done=\"0\"/>");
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

// The companion parts as they are written: what each says, and of how many comments.
struct CompanionTexts {
  TextDeflater texts[std::size(kCompanions)] = {TextDeflater(kSaveCompressionLevel),
                                                TextDeflater(kSaveCompressionLevel),
                                                TextDeflater(kSaveCompressionLevel)};
  std::size_t entries[std::size(kCompanions)] = {};
  // The last paragraph id written for each comment that replies name, by the key they name it
  // with.
  std::unordered_map<std::uint32_t, std::string> threadParaIds;
};

// Appends the entries comment `i` had in the companion parts, and only those. A reply names its
// parent by the id just written for it; one whose parent is not written before it (deleted, or
// moved after it) is a comment of its own.
void appendCompanionElements(CompanionTexts &companions, const CommentExtensions &extensions,
                             const std::string &lastParaId, std::size_t i, std::string_view date) {
  const std::string durable = hexId(kFirstDurableId + static_cast<std::uint32_t>(i));
  const bool had[] = {extensions.extended, extensions.durable, extensions.extensible};
  static_assert(std::size(had) == std::size(kCompanions));
  std::string_view parent;
  if (extensions.parentKey != 0)
    if (const auto found = companions.threadParaIds.find(extensions.parentKey);
        found != companions.threadParaIds.end())
      parent = found->second;
  for (std::size_t k = 0; k < std::size(kCompanions); ++k)
    if (had[k]) {
      appendCompanionElement(companions.texts[k], k, lastParaId, parent, durable, date,
                             extensions.done);
      ++companions.entries[k];
    }
  if (extensions.threadKey != 0 && !lastParaId.empty())
    companions.threadParaIds[extensions.threadKey] = lastParaId;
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
  // The companion parts say a line of each comment that had one there, deflated as the comments
  // are written: held as a record per comment instead, they would take three times that until
  // the package is.
  CompanionTexts companions;
  // Comments made in one run share their dates: each is made text once.
  std::string date;
  ParagraphPropertiesCache paragraphProperties(content.body.paraFormats, content.body.charFormats,
                                               styles);
  RunPropertiesCache runProperties(content.body.charFormats, styles);
  // The elements written here are of the namespaces declared above; others can come only with
  // kept markup: kept comment text, and the kept properties the caches hold once per format.
  UsedPrefixes used;
  // Each comment is written straight as text; one whose paragraphs bring attributes of their own
  // is built in a tree, written out as text and dropped: no tree holds more than one. Kept markup
  // is built in the part's tree, where it declares the namespaces it brings.
  TextDeflater text(kSaveCompressionLevel);
  std::string streamed;
  XmlTextWriter out(text);
  pugi::xml_document scratch;
  StoryIds ids;
  std::set<std::string> references;
  std::uint32_t nextParaId = kFirstParaId;
  OleDate lastDate = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Fragment::CommentCopy copy = content.commentCopy(i);
    const bool kept = keptTextApplies(content.body, copy);
    if (i == 0 || copy.date != lastDate)
      date = isoFromOleDate(copy.date);
    lastDate = copy.date;
    std::string lastParaId;
    if (!kept && CommentText::serves(content.body, copy)) {
      streamed.clear();
      appendCommentStart(streamed, i, copy, date);
      CommentText sink(streamed, paragraphProperties, runProperties);
      walkCommentText(content.body, copy, styles, nextParaId, lastParaId, sink);
      streamed += "</w:comment>";
      text.append(streamed);
      appendCompanionElements(companions, copy.extensions, lastParaId, i, date);
      continue;
    }
    pugi::xml_node comment = (kept ? root : scratch).append_child("w:comment");
    comment.append_attribute("w:id") = i;
    comment.append_attribute("w:author") = xmlText(copy.author).c_str();
    if (!date.empty())
      comment.append_attribute("w:date") = date.c_str();
    comment.append_attribute("w:initials") = xmlText(copy.initials).c_str();
    if (kept) {
      lastParaId = writeKeptCommentText(package, part, comment, *copy.keptText,
                                        copy.extensions.any() ? &nextParaId : nullptr);
      used.addContentOf(comment);
      ids.addContentOf(comment);
      noteRelationshipReferences(comment, references);
      out.print(comment);
      root.remove_child(comment);
    } else {
      CommentTree sink(comment, paragraphProperties, runProperties);
      walkCommentText(content.body, copy, styles, nextParaId, lastParaId, sink);
      out.print(comment);
      scratch.reset();
    }
    appendCompanionElements(companions, copy.extensions, lastParaId, i, date);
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
    if (companions.entries[k] == 0) {
      removeCommentPart(package, main, kCompanions[k]);
      continue;
    }
    const std::string name = partFor(package, main, kCompanions[k]);
    pugi::xml_node shell =
        package.createXml(name, kCompanions[k].contentType).append_child(kCompanions[k].root);
    shell.append_attribute((std::string("xmlns:") + kCompanions[k].prefix).c_str()) =
        namespaceUri(kCompanions[k].prefix);
    package.setTextAt(name, shell.append_child(pugi::node_pi), companions.texts[k].finish());
  }
  return ids;
}

} // namespace host::word::docx
