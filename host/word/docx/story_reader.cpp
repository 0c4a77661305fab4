#include "host/word/docx/story_reader.h"

#include "host/word/docx/comment_escapes.h"
#include "host/word/docx/comment_extensions.h"
#include "host/word/docx/kept_comment_text.h"
#include "host/word/docx/kept_properties.h"
#include "host/word/docx/memory_budget.h"
#include "host/word/docx/ole_date.h"
#include "host/word/docx/read_parts_release.h"
#include "host/word/docx/repeated_properties.h"
#include "host/word/docx/run_properties.h"
#include "host/word/docx/story_elements.h"
#include "host/word/docx/table_grid.h"
#include "host/word/docx/utf.h"
#include "host/word/docx/wml_values.h"
#include "host/word/model/image_header.h"
#include "host/word/model/picture_file.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

namespace host::word::docx {

namespace {

struct CharFormatHash {
  std::size_t operator()(const CharFormat &format) const { return hashOf(format); }
};
struct ParagraphFormatHash {
  std::size_t operator()(const ParagraphFormat &format) const { return hashOf(format); }
};

std::string_view nameOf(const pugi::xml_node &node) { return node.name(); }

// The property elements the model holds; the rest of each properties element is kept as XML.
// A list the model holds is one with a number; "w:numId 0" (no list, against the style's) and a
// level without a list stay as the file wrote them.
bool modelledParagraphProperty(const pugi::xml_node &property) {
  const std::string_view name = nameOf(property);
  if (name == "w:numPr")
    return parseInteger(property.child("w:numId").attribute("w:val").value(), 0) != 0;
  return name == "w:pStyle" || name == "w:rPr" || name == "w:sectPr";
}
bool modelledTableProperty(const pugi::xml_node &property) {
  return nameOf(property) == "w:tblBorders";
}
bool modelledRowProperty(const pugi::xml_node &property) {
  return nameOf(property) == "w:tblHeader" || nameOf(property) == "w:hidden";
}
// Only a width in twips is the cell's width; one in percent or automatic is kept as it is.
bool modelledCellProperty(const pugi::xml_node &property) {
  const std::string_view name = nameOf(property);
  return name == "w:tcBorders" ||
         (name == "w:tcW" && std::string_view(property.attribute("w:type").value()) == "dxa");
}
// Of the cell borders the model holds the four sides; diagonals and inside borders stay.
void removeModelledCellPart(pugi::xml_node property) {
  for (const char *side : {"w:top", "w:left", "w:start", "w:bottom", "w:right", "w:end"})
    while (pugi::xml_node border = property.child(side))
      property.remove_child(border);
}

bool isWrapper(StoryElement element) {
  return element == StoryElement::ContentControl || element == StoryElement::CustomXml;
}

// The wrapping element without its content: its attributes and its own properties.
std::string wrapperShell(const pugi::xml_node &element) {
  pugi::xml_document shell;
  pugi::xml_node copy = shell.append_child(element.name());
  for (pugi::xml_attribute attribute : element.attributes())
    copy.append_copy(attribute);
  for (pugi::xml_node child : element.children()) {
    const std::string_view name = nameOf(child);
    if (name == "w:sdtPr" || name == "w:sdtEndPr" || name == "w:customXmlPr")
      copy.append_copy(child);
  }
  return keptElement(copy);
}

bool showsPlaceholder(const std::string &shell) {
  return shell.find("<w:showingPlcHdr") != std::string::npos;
}

// The content a wrapper holds: a content control's is its w:sdtContent.
pugi::xml_node wrapperContent(const pugi::xml_node &element) {
  return nameOf(element) == "w:sdt" ? element.child("w:sdtContent") : element;
}

bool holdsCell(const pugi::xml_node &row) {
  return row.find_node([](const pugi::xml_node &node) { return nameOf(node) == "w:tc"; });
}

// The start of a linked picture's file, enough for its header; empty when it is not a local
// regular file or cannot be read. Word sizes linked pictures from the file too.
std::vector<std::uint8_t> linkedFileHeader(const std::string &target) {
  std::string path = target;
  if (path.starts_with("file://"))
    path = path.substr(7);
  if (path.find("://") != std::string::npos)
    return {};
  return readPictureFileStart(path, 64 * 1024).bytes;
}

// The formats of a fragment being read, each listed once for the main story and the comment
// texts alike. Neighbouring runs mostly share their format: the one met last is tried first.
class FormatIds {
public:
  explicit FormatIds(Fragment &fragment) : fragment_(fragment) {}

  std::uint32_t intern(const CharFormat &format) {
    return internIn(fragment_.charFormats, charIds_, lastChar_, format);
  }
  std::uint32_t intern(const ParagraphFormat &format) {
    return internIn(fragment_.paraFormats, paraIds_, lastParagraph_, format);
  }

private:
  template <class Format, class Ids>
  static std::uint32_t internIn(std::vector<Format> &list, Ids &ids, std::uint32_t &last,
                                const Format &format) {
    if (last < list.size() && list[last] == format)
      return last;
    auto [it, added] = ids.try_emplace(format, static_cast<std::uint32_t>(list.size()));
    if (added)
      list.push_back(format);
    return last = it->second;
  }

  Fragment &fragment_;
  std::unordered_map<CharFormat, std::uint32_t, CharFormatHash> charIds_;
  std::unordered_map<ParagraphFormat, std::uint32_t, ParagraphFormatHash> paraIds_;
  std::uint32_t lastChar_ = 0;
  std::uint32_t lastParagraph_ = 0;
};

// The formats runs are read with, shared by the readers of one document's stories: the base
// format of the paragraph style read last, and the format of the run properties read last.
// Runs mostly share them, and so do the texts of the comments, each read by a reader of its own.
class RunFormats {
public:
  RunFormats(const StyleSheet &styles, FormatIds &ids) : styles_(styles), ids_(ids) {}

  // The formatting of text in paragraphs of the style named `style`, before their own.
  void setParagraphStyle(const std::u16string &style) {
    if (baseStyle_ && *baseStyle_ == style)
      return;
    base_ = styles_.baseFormat(style);
    plain_ = base_;
    plain_.keptXml.clear();
    plainStyle_.reset();
    lastRun_.forget();
    baseStyle_ = style;
  }

  const CharFormat &base() const { return base_; }

  // The id of the format that run properties `rPr` give text of the paragraph.
  std::uint32_t of(const pugi::xml_node &rPr) {
    // Text without properties of its own, the most of a story, shares one format.
    if (!rPr.first_child()) {
      if (!plainStyle_)
        plainStyle_ = ids_.intern(plain_);
      return *plainStyle_;
    }
    if (const std::uint32_t *repeated = lastRun_.find(rPr))
      return *repeated;
    CharFormat format = base_;
    styles_.applyRunProperties(rPr, format);
    format.keptXml =
        keptProperties(rPr, PropertyKind::Run, modelledRunProperty, removeModelledRunPart);
    const std::uint32_t id = ids_.intern(format);
    lastRun_.remember(rPr, id);
    return id;
  }

private:
  const StyleSheet &styles_;
  FormatIds &ids_;
  CharFormat base_;
  std::optional<std::u16string> baseStyle_;   // the paragraph style base_ is of
  CharFormat plain_;                          // base_ without kept properties
  std::optional<std::uint32_t> plainStyle_;   // plain_ interned
  RepeatedProperties<std::uint32_t> lastRun_; // read under the paragraph style base_ is of
};

// Object characters only ever stand for their objects; stray control characters in text would
// be taken for them. Each of them is a control character, below the blank, as most text is not.
char16_t textCharacter(char16_t c) {
  return c < u' ' && (isObjectChar(c) || c == wch::ParagraphMark) ? u' ' : c;
}

// The text and formatting of one story being read, with its formats interned into the
// fragment's lists.
class StoryText {
public:
  StoryText(FormatIds &formats, Fragment &fragment, std::u16string &text,
            std::vector<StyledRun> &runs, MemoryBudget &budget)
      : formats_(formats), fragment_(fragment), text_(text), runs_(runs), budget_(budget) {}

  Position position() const { return static_cast<Position>(text_.size()); }

  void append(std::u16string_view text, RunStyle style) {
    if (text.empty())
      return;
    charge(text.size());
    text_.append(text);
    addRun(text.size(), style);
  }

  // Appends one character, a mark or an object's, as text of the story.
  void append(char16_t character, RunStyle style) {
    charge(1);
    text_.push_back(character);
    addRun(1, style);
  }

  // Appends text, given as ASCII bytes, as text of the story.
  void appendAscii(std::string_view ascii, RunStyle style) {
    if (ascii.empty())
      return;
    charge(ascii.size());
    const std::size_t from = text_.size();
    text_.resize(from + ascii.size());
    char16_t *out = text_.data() + from;
    for (const char c : ascii)
      *out++ = textCharacter(static_cast<unsigned char>(c));
    addRun(ascii.size(), style);
  }

  // Turns the last character (a paragraph mark) into `character`, keeping its formatting.
  bool replaceLast(char16_t from, char16_t to) {
    if (text_.empty() || text_.back() != from)
      return false;
    text_.back() = to;
    return true;
  }

  std::uint32_t intern(const CharFormat &format) { return formats_.intern(format); }
  std::uint32_t intern(const ParagraphFormat &format) { return formats_.intern(format); }

  Fragment &fragment() { return fragment_; }
  std::u16string &text() { return text_; }
  std::vector<StyledRun> &runs() { return runs_; }

private:
  void charge(std::size_t characters) {
    if (!budget_.tryCharge(characters * kMemoryPerCharacter))
      budget_.refuse("the document's text");
  }

  void addRun(std::size_t length, RunStyle style) {
    if (!runs_.empty() && runs_.back().style == style)
      runs_.back().length += static_cast<Position>(length);
    else
      runs_.push_back({static_cast<Position>(length), style});
  }

  FormatIds &formats_;
  Fragment &fragment_;
  std::u16string &text_;
  std::vector<StyledRun> &runs_;
  MemoryBudget &budget_;
};

struct OpenComment {
  std::optional<Position> scopeStart, scopeEnd, mark;
  std::uint32_t markStyle = 0;
};
// Ids are looked up as the file has them, without a string made for each.
struct IdHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>()(id); }
};
// By id; an entry's place holds however many are added after it.
using OpenComments = std::unordered_map<std::string, OpenComment, IdHash, std::equal_to<>>;

struct OpenBookmark {
  std::u16string name;
  Position start = 0;
};

class StoryReader {
  using E = StoryElement;

public:
  StoryReader(Package &package, const std::string &part, const StyleSheet &styles,
              RunFormats &runFormats, bool mainStory)
      : package_(package), part_(part), styles_(styles), runFormats_(runFormats), main_(mainStory) {
  }

  // Reads the blocks of `container` into `story`. The texts of the comments, each a story of its
  // own, are read by one reader in turn.
  void readBlocksInto(StoryText &story, const pugi::xml_node &container) {
    story_ = &story;
    readBlocks(container);
  }

  // A field a damaged file never closes is no field: its characters become plain blanks, so
  // that the model's field characters stay balanced and no position moves.
  void finish() {
    Fragment &fragment = story_->fragment();
    if (!openFields_.empty()) {
      // Taken out in one pass: a file may leave a great many open.
      std::vector<bool> unclosed(fragment.fields.size());
      for (const std::size_t open : openFields_) {
        const Fragment::FieldCopy &field = fragment.fields[open];
        story_->text()[static_cast<std::size_t>(field.begin)] = u' ';
        if (field.separator >= 0)
          story_->text()[static_cast<std::size_t>(field.separator)] = u' ';
        unclosed[open] = true;
      }
      std::size_t kept = 0;
      for (std::size_t i = 0; i < fragment.fields.size(); ++i)
        if (!unclosed[i])
          fragment.fields[kept++] = fragment.fields[i];
      fragment.fields.resize(kept);
      openFields_.clear();
    }
    // An unclosed bookmark ends with the text of the story, before its final paragraph mark.
    Position end = story_->position();
    if (end > 0 && story_->text().back() == wch::ParagraphMark)
      --end;
    for (auto &[id, bookmark] : openBookmarks_)
      fragment.bookmarks.push_back({bookmark.name, {std::min(bookmark.start, end), end}});
    openBookmarks_.clear();
  }

  // The comments whose marks were read, in the order they were met, which is their marks'.
  const std::vector<const OpenComments::value_type *> &markedComments() const {
    return markedComments_;
  }
  std::vector<RevisionCopy> &revisions() { return revisions_; }

private:
  void readBlocks(const pugi::xml_node &container) {
    walkWrapped(container, WrapperLevel::Block,
                [&](const pugi::xml_node &child, StoryElement element) {
                  if (element == E::Paragraph)
                    readParagraph(child);
                  else if (element == E::Table && main_)
                    readTable(child);
                  else if (element == E::Table)
                    readTableAsParagraphs(child);
                  else
                    readMarker(child, element);
                });
  }

  // Walks the children of `parent` in document order with content controls and custom XML
  // opened, visiting each other child with what it is: in the main story each wrapper becomes a
  // wrapper of `level` around what it holds. Between blocks, tracked insertions are opened too.
  // An explicit stack, not recursion: how deep wrappers nest is the file's choice. The walks
  // nested in one another (a table's rows, a row's cells, a cell's blocks) share the stack, each
  // using what lies above its start.
  template <class Visit>
  void walkWrapped(const pugi::xml_node &parent, WrapperLevel level, Visit visit) {
    const std::size_t start = walkStack_.size();
    walkStack_.push_back({parent.first_child(), std::nullopt});
    while (walkStack_.size() > start) {
      WalkFrame &top = walkStack_.back();
      if (!top.next) {
        const std::optional<std::size_t> wrapper = top.wrapper;
        walkStack_.pop_back();
        closeWrapper(wrapper);
        continue;
      }
      const pugi::xml_node child = top.next;
      top.next = child.next_sibling();
      const StoryElement element = storyElementOf(nameOf(child));
      if (isWrapper(element))
        walkStack_.push_back({wrapperContent(child).first_child(), openWrapper(level, child)});
      else if (level == WrapperLevel::Block && (element == E::Insertion || element == E::MoveTo))
        walkStack_.push_back({child.first_child(), std::nullopt});
      else
        visit(child, element);
    }
  }

  // Comment text is written back as the file had it while it is unchanged, wrappers included;
  // only the main story records them.
  std::optional<std::size_t> openWrapper(WrapperLevel level, const pugi::xml_node &element) {
    if (!main_)
      return std::nullopt;
    story_->fragment().wrappers.push_back(
        {level, wrapperShell(element), {story_->position(), story_->position()}, {}});
    return story_->fragment().wrappers.size() - 1;
  }

  void closeWrapper(std::optional<std::size_t> index) {
    if (!index)
      return;
    Fragment::WrapperCopy &wrapper = story_->fragment().wrappers[*index];
    wrapper.range.end = story_->position();
    if (showsPlaceholder(wrapper.xml))
      wrapper.placeholder =
          story_->text().substr(static_cast<std::size_t>(wrapper.range.start),
                                static_cast<std::size_t>(wrapper.range.end - wrapper.range.start));
  }

  // Markers between blocks or runs: bookmarks and comment ranges; anything else is dropped.
  void readMarker(const pugi::xml_node &node, StoryElement element) {
    if (!main_)
      return;
    switch (element) {
    case E::BookmarkStart:
      openBookmarks_[node.attribute("w:id").value()] = {toUtf16(node.attribute("w:name").value()),
                                                        story_->position()};
      break;
    case E::BookmarkEnd:
      if (auto found = openBookmarks_.find(node.attribute("w:id").value());
          found != openBookmarks_.end()) {
        story_->fragment().bookmarks.push_back(
            {found->second.name, {found->second.start, story_->position()}});
        openBookmarks_.erase(found);
      }
      break;
    case E::CommentRangeStart:
      openComment(node.attribute("w:id").value()).second.scopeStart = story_->position();
      break;
    case E::CommentRangeEnd:
      openComment(node.attribute("w:id").value()).second.scopeEnd = story_->position();
      break;
    default:
      break;
    }
  }

  // The comment of id `id`, added when it is new.
  OpenComments::value_type &openComment(std::string_view id) {
    if (const auto found = comments_.find(id); found != comments_.end())
      return *found;
    return *comments_.emplace(std::string(id), OpenComment{}).first;
  }

  void readParagraph(const pugi::xml_node &paragraph) {
    const pugi::xml_node pPr = paragraph.child("w:pPr");
    const std::uint32_t format = paragraphFormat(paragraph, pPr);
    runFormats_.setParagraphStyle(story_->fragment().paraFormats[format].style);
    readInline(paragraph);
    const pugi::xml_node markProperties = pPr.child("w:rPr");
    const std::uint32_t markStyle = styleOf(markProperties);
    for (const char *kind : {"w:ins", "w:del"})
      if (pugi::xml_node revision = main_ ? markProperties.child(kind) : pugi::xml_node())
        revisions_.push_back({kind[2] == 'i' ? RevisionKind::Insert : RevisionKind::Delete,
                              {story_->position(), story_->position() + 1},
                              toUtf16(revision.attribute("w:author").value()),
                              oleDateFromIso(revision.attribute("w:date").value())});
    story_->append(wch::ParagraphMark, {markStyle, format});
  }

  // The interned format of a paragraph whose properties are `pPr`. The paragraphs of a long
  // table's cells, and those of the comments' texts, mostly repeat the properties of the one
  // before: its format is taken again, only the element's own attributes looked at anew.
  std::uint32_t paragraphFormat(const pugi::xml_node &paragraph, const pugi::xml_node &pPr) {
    // The comments writer gives every paragraph of comment text its ids anew; read, they would
    // make each such paragraph's format one of its own.
    std::string elementXml =
        main_ ? keptShell(paragraph) : keptShell(paragraph, {}, {"w14:paraId", "w14:textId"});
    if (ParagraphRead *repeated = lastParagraph_.find(pPr)) {
      if (repeated->format.elementXml != elementXml) {
        repeated->format.elementXml = std::move(elementXml);
        repeated->id = story_->intern(repeated->format);
      }
      return repeated->id;
    }
    ParagraphFormat format;
    format.style = styles_.defaultParagraphStyle();
    if (pugi::xml_node style = pPr.child("w:pStyle"))
      format.style = styles_.nameOf(style.attribute("w:val").value());
    if (pugi::xml_node numbering = pPr.child("w:numPr")) {
      format.numbering =
          static_cast<int>(parseInteger(numbering.child("w:numId").attribute("w:val").value(), 0));
      if (format.numbering != 0)
        format.listLevel = static_cast<int>(parseInteger(
                               numbering.child("w:ilvl").attribute("w:val").value(), 0)) +
                           1;
    }
    format.keptXml = keptProperties(pPr, PropertyKind::Paragraph, modelledParagraphProperty);
    format.sectionXml = keptElement(pPr.child("w:sectPr"));
    format.elementXml = std::move(elementXml);
    const std::uint32_t id = story_->intern(format);
    lastParagraph_.remember(pPr, {std::move(format), id});
    return id;
  }

  // A row's end mark has no run properties: the plain format, hidden or not.
  std::uint32_t hiddenMarkStyle() {
    CharFormat format;
    format.hidden = true;
    return story_->intern(format);
  }

  std::uint32_t styleOf(const pugi::xml_node &rPr) { return runFormats_.of(rPr); }

  // Fields, hyperlinks, tracked changes and wrappers nest in runs as deep as a file likes: an
  // explicit stack, not recursion, walks them.
  enum class Exit { None, Field, Revision };
  struct InlineFrame {
    explicit InlineFrame(pugi::xml_node next, Exit exit = Exit::None, pugi::xml_node element = {},
                         Position start = 0, std::optional<std::size_t> wrapper = std::nullopt)
        : next(next), exit(exit), element(element), start(start), wrapper(wrapper) {}
    pugi::xml_node next;
    Exit exit;
    pugi::xml_node element;
    Position start;
    std::optional<std::size_t> wrapper;
  };

  void readInline(const pugi::xml_node &container) {
    // One stack for every paragraph of the story: nothing it reads reads a paragraph in turn.
    std::vector<InlineFrame> &stack = inlineStack_;
    stack.clear();
    stack.emplace_back(container.first_child());
    while (!stack.empty()) {
      if (!stack.back().next) {
        const InlineFrame done = stack.back();
        stack.pop_back();
        if (done.exit == Exit::Field)
          endField(runFormats_.base());
        else if (done.exit == Exit::Revision)
          addRevision(done.element, done.start);
        closeWrapper(done.wrapper);
        continue;
      }
      const pugi::xml_node child = stack.back().next;
      stack.back().next = child.next_sibling();
      switch (const StoryElement element = storyElementOf(nameOf(child))) {
      case E::Run:
        readRun(child);
        break;
      case E::Hyperlink:
      case E::SimpleField:
        beginField(element == E::Hyperlink ? hyperlinkCode(child)
                                           : toUtf16(child.attribute("w:instr").value()),
                   runFormats_.base());
        stack.emplace_back(child.first_child(), Exit::Field);
        break;
      case E::Insertion:
      case E::Deletion:
      case E::MoveTo:
      case E::MoveFrom:
        stack.emplace_back(child.first_child(), Exit::Revision, child, story_->position());
        break;
      case E::ContentControl:
      case E::CustomXml:
        stack.emplace_back(wrapperContent(child).first_child(), Exit::None, child, 0,
                           openWrapper(WrapperLevel::Inline, child));
        break;
      case E::SmartTag:
      case E::Direction:
      case E::BidiOverride:
        stack.emplace_back(child.first_child());
        break;
      case E::Math:
      case E::MathParagraph:
        appendObject(wch::ObjectAnchor, child, story_->intern(runFormats_.base()));
        break;
      default:
        readMarker(child, element);
      }
    }
  }

  void addRevision(const pugi::xml_node &change, Position start) {
    const std::string_view name = nameOf(change);
    if (main_ && story_->position() > start)
      revisions_.push_back(
          {name == "w:ins" || name == "w:moveTo" ? RevisionKind::Insert : RevisionKind::Delete,
           {start, story_->position()},
           toUtf16(change.attribute("w:author").value()),
           oleDateFromIso(change.attribute("w:date").value())});
  }

  std::u16string hyperlinkCode(const pugi::xml_node &link) const {
    std::u16string code = u"HYPERLINK";
    const std::string id = link.attribute("r:id").value();
    const Relationships *relationships = package_.findRelationships(part_);
    if (const Relationship *target =
            relationships && !id.empty() ? relationships->byId(id) : nullptr)
      code += u" \"" + toUtf16(target->target) + u"\"";
    if (const char *anchor = link.attribute("w:anchor").value(); *anchor)
      code += u" \\l \"" + toUtf16(anchor) + u"\"";
    if (const char *tip = link.attribute("w:tooltip").value(); *tip)
      code += u" \\o \"" + toUtf16(tip) + u"\"";
    return code;
  }

  void readRun(const pugi::xml_node &run) {
    // The run's format is interned when it first shows something, so that formats are listed
    // in the order text meets them.
    const pugi::xml_node rPr = run.child("w:rPr");
    std::optional<std::uint32_t> interned;
    auto style = [&] {
      if (!interned)
        interned = styleOf(rPr);
      return *interned;
    };
    for (pugi::xml_node child = run.first_child(); child; child = child.next_sibling()) {
      switch (storyElementOf(nameOf(child))) {
      case E::FieldCode:
      case E::DeletedFieldCode:
        if (!main_)
          break;
        [[fallthrough]];
      case E::Text:
      case E::DeletedText:
        if (const std::string_view text = child.text().get(); !text.empty())
          appendUtf8Text(text, style());
        break;
      case E::Tab:
      case E::PositionalTab:
        appendText(u"\t", style());
        break;
      case E::Break: {
        const std::string_view type = child.attribute("w:type").value();
        appendText(type == "page" ? u"\f" : type == "column" ? u"\x0E" : u"\v", style());
        break;
      }
      case E::CarriageReturn:
        appendText(u"\v", style());
        break;
      case E::NoBreakHyphen:
        appendText(u"\x1E", style());
        break;
      case E::SoftHyphen:
        appendText(u"\x1F", style());
        break;
      case E::FieldChar:
        if (main_)
          readFieldChar(child, style());
        break;
      case E::CommentReference: {
        if (!main_)
          break;
        OpenComments::value_type &entry = openComment(child.attribute("w:id").value());
        OpenComment &comment = entry.second;
        if (!comment.mark) {
          markedComments_.push_back(&entry);
          comment.mark = story_->position();
          comment.markStyle = style();
          story_->append(wch::CommentMark, {comment.markStyle, 0});
        }
        break;
      }
      case E::FootnoteReference:
      case E::EndnoteReference:
        if (main_)
          appendObject(wch::NoteReference, child, style());
        break;
      case E::Drawing:
        if (!main_)
          break;
        if (pugi::xml_node inlinePicture = child.child("wp:inline");
            inlinePicture && readPicture(inlinePicture, style()))
          break;
        appendObject(wch::ObjectAnchor, child, style());
        break;
      case E::Symbol:
      case E::Picture:
      case E::Object:
      case E::AlternateContent:
        // A drawing Word writes with a fallback for older readers is still one object.
        if (main_)
          appendObject(wch::ObjectAnchor, child, style());
        break;
      default:
        break;
      }
    }
  }

  void appendText(std::u16string_view text, std::uint32_t charFormat) {
    const std::size_t from = story_->text().size();
    story_->append(text, {charFormat, 0});
    for (auto c = story_->text().begin() + static_cast<std::ptrdiff_t>(from);
         c != story_->text().end(); ++c)
      *c = textCharacter(*c);
  }

  // Text that is not all ASCII is converted a piece at a time, cut between characters, so that
  // no second whole copy of a huge run is made.
  void appendUtf8Text(std::string_view utf8, std::uint32_t charFormat) {
    if (isAscii(utf8)) {
      story_->appendAscii(utf8, {charFormat, 0});
      return;
    }
    constexpr std::size_t kPiece = 1 << 16;
    while (!utf8.empty()) {
      std::size_t cut = std::min(kPiece, utf8.size());
      while (cut > 0 && cut < utf8.size() && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
      if (cut == 0)
        cut = std::min(kPiece, utf8.size());
      appendText(toUtf16(utf8.substr(0, cut)), charFormat);
      utf8.remove_prefix(cut);
    }
  }

  void appendSpecial(char16_t character, std::uint32_t charFormat) {
    if (character == wch::FieldEnd) {
      if (openFields_.empty())
        return;
      story_->fragment().fields[openFields_.back()].end = story_->position();
      openFields_.pop_back();
    }
    story_->append(character, {charFormat, 0});
  }

  void beginField(const std::u16string &code, const CharFormat &format) {
    if (!main_) {
      return;
    }
    const std::uint32_t style = story_->intern(format);
    openFields_.push_back(story_->fragment().fields.size());
    story_->fragment().fields.push_back({story_->position(), -1, 0});
    story_->append(wch::FieldBegin, {style, 0});
    appendText(code, style);
    story_->fragment().fields[openFields_.back()].separator = story_->position();
    story_->append(wch::FieldSeparator, {style, 0});
  }

  void endField(const CharFormat &format) {
    if (main_)
      appendSpecial(wch::FieldEnd, story_->intern(format));
  }

  void readFieldChar(const pugi::xml_node &fieldChar, std::uint32_t style) {
    const std::string_view type = fieldChar.attribute("w:fldCharType").value();
    if (type == "begin") {
      openFields_.push_back(story_->fragment().fields.size());
      story_->fragment().fields.push_back({story_->position(), -1, 0});
      story_->append(wch::FieldBegin, {style, 0});
    } else if (type == "separate") {
      if (openFields_.empty() || story_->fragment().fields[openFields_.back()].separator >= 0)
        return;
      story_->fragment().fields[openFields_.back()].separator = story_->position();
      story_->append(wch::FieldSeparator, {style, 0});
    } else if (type == "end") {
      appendSpecial(wch::FieldEnd, style);
    }
  }

  void appendObject(char16_t character, const pugi::xml_node &node, std::uint32_t charFormat) {
    story_->fragment().objects.push_back({character, keptElement(node)});
    story_->append(character, {charFormat, 0});
  }

  bool readPicture(const pugi::xml_node &inlinePicture, std::uint32_t charFormat) {
    pugi::xml_node blip = inlinePicture.find_node(
        [](const pugi::xml_node &node) { return nameOf(node) == "a:blip"; });
    if (!blip)
      return false;
    PictureData picture;
    const Relationships *relationships = package_.findRelationships(part_);
    auto target = [&](const char *attribute) -> const Relationship * {
      const std::string id = blip.attribute(attribute).value();
      return relationships && !id.empty() ? relationships->byId(id) : nullptr;
    };
    if (const Relationship *embedded = target("r:embed"); embedded && !embedded->external) {
      const std::string media = resolveTarget(part_, embedded->target);
      if (package_.hasPart(media)) {
        // One copy of a picture however often it is shown: the writer saves it once too.
        std::shared_ptr<const std::vector<std::uint8_t>> &bytes = media_[media];
        if (!bytes) {
          const std::string data = package_.bytes(media);
          package_.memoryBudget().charge(data.size(), "part " + media);
          // Copied as bytes at once, not converted a character at a time.
          const auto *start = reinterpret_cast<const std::uint8_t *>(data.data());
          bytes = std::make_shared<const std::vector<std::uint8_t>>(start, start + data.size());
        }
        picture.bytes = bytes;
        picture.contentType = package_.contentTypes().typeOf(media);
      }
    }
    if (const Relationship *linked = target("r:link"))
      picture.linkedFile = linked->target;
    if (!picture.bytes && picture.linkedFile.empty())
      return false;
    picture.savedWithDocument = picture.bytes != nullptr;
    const pugi::xml_node extent = inlinePicture.child("wp:extent");
    picture.width = parseInteger(extent.attribute("cx").value()) / kEmuPerPoint;
    picture.height = parseInteger(extent.attribute("cy").value()) / kEmuPerPoint;
    const std::vector<std::uint8_t> header =
        picture.bytes ? std::vector<std::uint8_t>() : linkedFileHeader(picture.linkedFile);
    const std::vector<std::uint8_t> &image = picture.bytes ? *picture.bytes : header;
    if (auto natural = readImageHeader(image)) {
      picture.naturalWidth = natural->widthPoints;
      picture.naturalHeight = natural->heightPoints;
    }
    if (pugi::xml_node crop = blip.parent().child("a:srcRect")) {
      const double width = picture.naturalWidth > 0 ? picture.naturalWidth : picture.width;
      const double height = picture.naturalHeight > 0 ? picture.naturalHeight : picture.height;
      picture.cropLeft = width * parseInteger(crop.attribute("l").value()) / 100000.0;
      picture.cropRight = width * parseInteger(crop.attribute("r").value()) / 100000.0;
      picture.cropTop = height * parseInteger(crop.attribute("t").value()) / 100000.0;
      picture.cropBottom = height * parseInteger(crop.attribute("b").value()) / 100000.0;
    }
    pugi::xml_node line =
        inlinePicture.find_node([](const pugi::xml_node &node) { return nameOf(node) == "a:ln"; });
    if (line && !line.child("a:noFill")) {
      picture.border.lineStyle = 1;
      picture.border.lineWidth = static_cast<int>(parseInteger(line.attribute("w").value(), 12700) *
                                                  8 / static_cast<long long>(kEmuPerPoint));
      if (pugi::xml_node color = line.child("a:solidFill").child("a:srgbClr"))
        picture.border.color = colorFromHex(color.attribute("val").value());
    }
    story_->fragment().pictures.push_back(std::move(picture));
    story_->append(wch::Picture, {charFormat, 0});
    return true;
  }

  static Border readBorder(const pugi::xml_node &node) {
    Border border;
    if (!node)
      return border;
    border.lineStyle = lineStyleFromWml(node.attribute("w:val").value());
    border.lineWidth = static_cast<int>(parseInteger(node.attribute("w:sz").value(), 0));
    border.color = colorFromHex(node.attribute("w:color").value());
    return border;
  }

  static pugi::xml_node side(const pugi::xml_node &borders, const char *name, const char *alias) {
    pugi::xml_node node = borders.child(name);
    return node ? node : borders.child(alias);
  }

  // Comment text has no tables: their paragraphs are read in order.
  void readTableAsParagraphs(const pugi::xml_node &table) {
    walkWrapped(table, WrapperLevel::Row, [&](const pugi::xml_node &row, StoryElement) {
      walkWrapped(row, WrapperLevel::Cell, [&](const pugi::xml_node &cell, StoryElement element) {
        if (element == E::Cell)
          readBlocks(cell);
      });
    });
  }

  void readTable(const pugi::xml_node &table) {
    Fragment &fragment = story_->fragment();
    Fragment::TableCopy copy;
    copy.start = story_->position();
    const pugi::xml_node tblPr = table.child("w:tblPr");
    copy.properties.keptXml = keptProperties(tblPr, PropertyKind::Table, modelledTableProperty);
    copy.properties.gridXml = keptElement(table.child("w:tblGrid"));
    copy.properties.elementXml = keptShell(table);
    const pugi::xml_node borders = tblPr.child("w:tblBorders");
    const char *const names[6][2] = {{"w:top", "w:top"},         {"w:left", "w:start"},
                                     {"w:bottom", "w:bottom"},   {"w:right", "w:end"},
                                     {"w:insideH", "w:insideH"}, {"w:insideV", "w:insideV"}};
    for (int i = 0; i < 6; ++i)
      copy.properties.borders[i] = readBorder(side(borders, names[i][0], names[i][1]));
    if (!cells_.empty()) {
      copy.parentTable = static_cast<int>(cells_.back().table);
      copy.parentRow = cells_.back().row;
      copy.parentCell = cells_.back().cell;
    }
    const std::size_t index = fragment.tables.size();
    fragment.tables.push_back(std::move(copy));
    walkWrapped(table, WrapperLevel::Row, [&](const pugi::xml_node &row, StoryElement element) {
      if (element != E::Row || !holdsCell(row)) {
        readMarker(row, element);
        return;
      }
      Fragment::RowCopy rowCopy;
      const pugi::xml_node trPr = row.child("w:trPr");
      rowCopy.heading = trPr.child("w:tblHeader") &&
                        parseOnOff(trPr.child("w:tblHeader").attribute("w:val").as_string(nullptr));
      rowCopy.keptXml = keptProperties(trPr, PropertyKind::Row, modelledRowProperty);
      // The row's end mark is hidden text: a row whose cells' text is all hidden too is not shown.
      const bool rowMarkHidden =
          trPr.child("w:hidden") &&
          parseOnOff(trPr.child("w:hidden").attribute("w:val").as_string(nullptr));
      rowCopy.elementXml = keptShell(row, {"w:tblPrEx"});
      const std::size_t rowIndex = fragment.tables[index].rows.size();
      fragment.tables[index].rows.push_back(rowCopy);
      // Markers between cells belong to the position where they stand: after the last cell,
      // that is the row's end mark.
      walkWrapped(
          row, WrapperLevel::Cell, [&](const pugi::xml_node &cell, StoryElement cellElement) {
            if (cellElement != E::Cell) {
              readMarker(cell, cellElement);
              return;
            }
            const pugi::xml_node tcPr = cell.child("w:tcPr");
            CellProperties properties;
            properties.keptXml = keptProperties(tcPr, PropertyKind::Cell, modelledCellProperty,
                                                removeModelledCellPart);
            const pugi::xml_node width = tcPr.child("w:tcW");
            if (std::string_view(width.attribute("w:type").value()) == "dxa")
              properties.width = parseInteger(width.attribute("w:w").value()) / kTwipsPerPoint;
            const pugi::xml_node cellBorders = tcPr.child("w:tcBorders");
            for (int i = 0; i < 4; ++i)
              properties.borders[i] = readBorder(side(cellBorders, names[i][0], names[i][1]));
            const int cellIndex =
                static_cast<int>(fragment.tables[index].rows[rowIndex].cells.size());
            fragment.tables[index].rows[rowIndex].cells.push_back(properties);
            const Position cellStart = story_->position();
            cells_.push_back({index, rowIndex, cellIndex});
            readBlocks(cell);
            cells_.pop_back();
            if (story_->position() == cellStart ||
                !story_->replaceLast(wch::ParagraphMark, wch::CellMark))
              story_->append(wch::CellMark, {0, 0});
            fragment.marks.push_back({index, rowIndex, cellIndex});
          });
      story_->append(wch::CellMark, {rowMarkHidden ? hiddenMarkStyle() : 0, 0});
      fragment.marks.push_back({index, rowIndex, -1});
    });
    if (fragment.tables[index].rows.empty()) {
      fragment.tables.erase(fragment.tables.begin() + static_cast<std::ptrdiff_t>(index));
      return;
    }
    if (Fragment::TableCopy &read = fragment.tables[index];
        read.properties.gridXml == madeGrid(read))
      read.properties.gridXml.clear();
  }

  Package &package_;
  std::string part_;
  const StyleSheet &styles_;
  RunFormats &runFormats_;
  StoryText *story_ = nullptr; // the story being read
  bool main_;
  std::vector<std::size_t> openFields_;
  struct WalkFrame {
    pugi::xml_node next;
    std::optional<std::size_t> wrapper;
  };
  std::vector<WalkFrame> walkStack_;
  std::vector<InlineFrame> inlineStack_;
  std::map<std::string, OpenBookmark> openBookmarks_;
  OpenComments comments_;
  std::vector<const OpenComments::value_type *> markedComments_;
  std::vector<RevisionCopy> revisions_;
  std::vector<Fragment::MarkCopy> cells_; // the cells being read, outermost first
  std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> media_;
  struct ParagraphRead {
    ParagraphFormat format;
    std::uint32_t id = 0; // format's, interned
  };
  RepeatedProperties<ParagraphRead> lastParagraph_;
};

// What a comment record's attributes tell, the first attribute of each name, read in one pass:
// every record is read.
struct CommentAttributes {
  explicit CommentAttributes(const pugi::xml_node &record) {
    const char *found[4] = {};
    for (pugi::xml_attribute attribute = record.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
      const std::string_view name = attribute.name();
      const int which = name == "w:id"         ? 0
                        : name == "w:initials" ? 1
                        : name == "w:author"   ? 2
                        : name == "w:date"     ? 3
                                               : -1;
      if (which >= 0 && !found[which])
        found[which] = attribute.value();
    }
    id = found[0] ? found[0] : "";
    initials = found[1] ? found[1] : "";
    author = found[2] ? found[2] : "";
    date = found[3] ? found[3] : "";
  }
  std::string_view id, initials, author, date;
};

// The comment text parts: each w:comment's paragraphs joined by paragraph marks.
void readComments(Package &package, const std::string &mainPart, const StyleSheet &styles,
                  FormatIds &formats, RunFormats &runFormats, StoryText &mainText,
                  const std::vector<const OpenComments::value_type *> &marked) {
  Fragment &fragment = mainText.fragment();
  // Comments in the order of their marks, made first; each one's record fills it in as the
  // comments part is read, a slice at a time.
  fragment.comments.reserve(fragment.comments.size() + marked.size());
  CommentExtensionsRead extensions(package, mainPart);
  std::unordered_map<std::string_view, std::size_t> unread; // by id, where each comment is
  unread.reserve(marked.size());
  for (const OpenComments::value_type *comment : marked) {
    const auto &[id, state] = *comment;
    Fragment::CommentCopy copy;
    copy.mark = *state.mark;
    const Position start = state.scopeStart.value_or(copy.mark);
    const Position end = std::clamp(state.scopeEnd.value_or(copy.mark), start, copy.mark);
    copy.scope = {std::min(start, end), end};
    unread.emplace(id, fragment.comments.size());
    fragment.comments.push_back(std::move(copy));
  }
  const std::string part = package.relatedPart(mainPart, reltype::kComments);
  if (part.empty())
    return;
  StoryReader reader(package, part, styles, runFormats, false);
  package.readXmlInSlices(part, "w:comment", [&](const pugi::xml_document &slice) {
    for (pugi::xml_node record = slice.document_element().first_child(); record;
         record = record.next_sibling()) {
      if (std::string_view(record.name()) != "w:comment")
        continue;
      const CommentAttributes attributes(record);
      // The first record of an id is the comment's.
      const auto found = unread.find(attributes.id);
      if (found == unread.end())
        continue;
      Fragment::CommentCopy &copy = fragment.comments[found->second];
      unread.erase(found);
      copy.initials = toUtf16(attributes.initials);
      copy.author = toUtf16(attributes.author);
      copy.date = oleDateFromIso(attributes.date);
      StoryText text(formats, fragment, copy.text, copy.textRuns, package.memoryBudget());
      reader.readBlocksInto(text, record);
      // The comment's last paragraph mark belongs to the comments story, not to its text.
      if (!copy.text.empty() && copy.text.back() == wch::ParagraphMark) {
        copy.endStyle = copy.textRuns.back().style;
        copy.text.pop_back();
        if (--copy.textRuns.back().length == 0)
          copy.textRuns.pop_back();
      }
      unescapeCommentText(copy.text, copy.textRuns);
      copy.keptText = keepCommentText(package, part, record, fragment, copy);
      copy.extensions = extensions.take(record);
    }
  });
}

// Headers, footers and notes are written back, not read; a damaged one would only make every
// later save fail, so it is reported when the document opens.
void parseKeptStories(Package &package, const std::string &mainPart) {
  const Relationships *relationships = package.findRelationships(mainPart);
  if (!relationships)
    return;
  for (const Relationship &item : relationships->all()) {
    if (item.external || (item.type != reltype::kHeader && item.type != reltype::kFooter &&
                          item.type != reltype::kFootnotes && item.type != reltype::kEndnotes))
      continue;
    if (const std::string part = resolveTarget(mainPart, item.target); package.hasPart(part))
      package.xml(part);
  }
}

} // namespace

void readStories(Package &package, const StyleSheet &styles, DocxContent &content) {
  const std::string mainPart = package.mainPart();
  parseKeptStories(package, mainPart);
  Fragment &body = content.body;
  FormatIds formats(body);
  StoryText text(formats, body, body.text, body.runs, package.memoryBudget());
  text.intern(CharFormat{});
  text.intern(ParagraphFormat{});
  RunFormats runFormats(styles, formats);
  StoryReader reader(package, mainPart, styles, runFormats, true);
  reader.readBlocksInto(text, package.xml(mainPart).document_element().child("w:body"));
  reader.finish();
  // Gone before the comments are parsed: the two trees are never held at once.
  releaseMainStory(package);
  // A change over several paragraphs is stored per paragraph and per paragraph mark; the model
  // keeps it as one range.
  for (RevisionCopy &revision : reader.revisions()) {
    RevisionCopy *last = content.revisions.empty() ? nullptr : &content.revisions.back();
    if (last && last->range.end == revision.range.start && last->kind == revision.kind &&
        last->author == revision.author && last->date == revision.date)
      last->range.end = revision.range.end;
    else
      content.revisions.push_back(revision);
  }
  readComments(package, mainPart, styles, formats, runFormats, text, reader.markedComments());

  // The final paragraph mark is the document's own; the fragment ends before it.
  if (!body.text.empty() && body.text.back() == wch::ParagraphMark && !body.runs.empty()) {
    const RunStyle last = body.runs.back().style;
    content.finalMarkFormat = body.charFormats[last.charFormat];
    content.finalParagraph = body.paraFormats[last.paraFormat];
    body.text.pop_back();
    if (--body.runs.back().length == 0)
      body.runs.pop_back();
  }
  const Position length = static_cast<Position>(body.text.size());
  std::erase_if(body.wrappers, [&](const Fragment::WrapperCopy &wrapper) {
    if (wrapper.range.end <= length)
      return false;
    content.finalWrappers.push_back(wrapper);
    return true;
  });
  std::erase_if(body.bookmarks, [&](Fragment::BookmarkCopy &bookmark) {
    if (bookmark.range.end <= length)
      return false;
    bookmark.range.start = std::min(bookmark.range.start, length + 1);
    content.finalBookmarks.push_back(bookmark);
    return true;
  });
}

} // namespace host::word::docx
