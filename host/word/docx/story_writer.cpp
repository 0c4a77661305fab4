#include "host/word/docx/story_writer.h"

#include "host/word/docx/comment_markers.h"
#include "host/word/docx/comments_writer.h"
#include "host/word/docx/element_walk.h"
#include "host/word/docx/fragment_walker.h"
#include "host/word/docx/kept_properties.h"
#include "host/word/docx/ole_date.h"
#include "host/word/docx/paragraph_properties.h"
#include "host/word/docx/printed_text.h"
#include "host/word/docx/relationship_cleanup.h"
#include "host/word/docx/row_text.h"
#include "host/word/docx/run_properties.h"
#include "host/word/docx/story_output.h"
#include "host/word/docx/table_grid.h"
#include "host/word/docx/utf.h"
#include "host/word/docx/wml_values.h"
#include "host/word/docx/xml_namespaces.h"
#include "host/word/docx/xml_part.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace host::word::docx {

namespace {

std::string number(long long value) { return std::to_string(value); }

long long emu(double points) { return std::llround(points * kEmuPerPoint); }

// Every namespace the writer may use is declared on the root, whatever the file had.
void declareNamespaces(pugi::xml_node root, std::initializer_list<const char *> prefixes) {
  for (const char *prefix : prefixes) {
    const std::string attribute = std::string("xmlns:") + prefix;
    if (!root.attribute(attribute.c_str()))
      root.append_attribute(attribute.c_str()) = namespaceUri(prefix);
  }
}

void writeBorder(pugi::xml_node parent, const char *name, const Border &border) {
  pugi::xml_node node = parent.append_child(name);
  setVal(node, border.lineStyle == 0 ? "nil" : wmlFromLineStyle(border.lineStyle));
  if (border.lineStyle != 0) {
    node.append_attribute("w:sz") = border.lineWidth;
    node.append_attribute("w:space") = 0;
    node.append_attribute("w:color") = hexFromColor(border.color).c_str();
  }
}

bool anyBorder(const Border *borders, int count) {
  for (int i = 0; i < count; ++i)
    if (borders[i] != Border{})
      return true;
  return false;
}

std::string extensionFor(const std::string &contentType) {
  static const std::pair<const char *, const char *> kTypes[] = {
      {"image/png", "png"},   {"image/jpeg", "jpeg"},  {"image/gif", "gif"},
      {"image/bmp", "bmp"},   {"image/tiff", "tiff"},  {"image/x-wmf", "wmf"},
      {"image/x-emf", "emf"}, {"image/svg+xml", "svg"}};
  for (const auto &[type, extension] : kTypes)
    if (contentType == type)
      return extension;
  return "bin";
}

struct MarkerEvent {
  Position at;
  enum Kind { BookmarkStart, BookmarkEnd, CommentStart, CommentEnd } kind;
  int order;         // at one position: ends of ranges, then starts, then ends of empty ranges
  std::size_t index; // the bookmark or comment
};

// The paragraph ends of a story read ahead of a forward walk: the first end (a paragraph or cell
// mark) at or after a position, found by reading on from the last one.
class ParagraphEnds {
public:
  explicit ParagraphEnds(StoryTextView text) : text_(std::move(text)) {}

  // The first end at or after `p`, or the story's length when none is left.
  Position from(Position p) {
    if (p >= searchedFrom_ && p <= end_)
      return end_;
    searchedFrom_ = p;
    for (end_ = p; end_ < text_.length(); ++end_)
      if (const char16_t c = text_.at(end_); c == wch::ParagraphMark || c == wch::CellMark)
        break;
    return end_;
  }
  // The paragraph format of the end `from` gave last.
  std::uint32_t format() { return text_.styleAt(end_).paraFormat; }
  Position length() const { return text_.length(); }

private:
  StoryTextView text_;
  // No end lies in [searchedFrom_, end_).
  Position searchedFrom_ = 0;
  Position end_ = -1;
};

struct Relinker {
  Package &package;
  std::string part;
  std::map<const void *, std::string> embedded; // picture bytes -> relationship id
  // Per extension, the number from which names may be free: those below it are taken, and no
  // part goes while the story is written.
  std::map<std::string, int> freeFrom;

  std::string embed(const PictureData &picture) {
    if (auto found = embedded.find(picture.bytes.get()); found != embedded.end())
      return found->second;
    const std::string extension = extensionFor(picture.contentType);
    int &n = freeFrom.try_emplace(extension, 1).first->second;
    std::string name = "word/media/image" + number(n) + "." + extension;
    while (package.hasPart(name))
      name = "word/media/image" + number(++n) + "." + extension;
    ++n;
    const std::string contentType =
        picture.contentType.empty() ? "application/octet-stream" : picture.contentType;
    package.setBytes(name, std::string(picture.bytes->begin(), picture.bytes->end()), contentType);
    const std::string id = package.relationships(part).add(reltype::kImage, targetFor(part, name));
    embedded.emplace(picture.bytes.get(), id);
    return id;
  }

  std::string link(const std::string &file) {
    return package.relationships(part).add(reltype::kImage, file, true);
  }
};

// The body's text: where it lies when the content says so, else the body fragment's own.
StoryTextView bodyText(const DocxContent &content) {
  return content.readBody ? StoryTextView(content.bodyLength, content.readBody)
                          : StoryTextView(content.body);
}

class StoryWriter : public FragmentWalker {
public:
  StoryWriter(const StyleSheet &styles, const DocxContent &content, Relinker &relinker)
      : FragmentWalker(content.body, bodyText(content), content.bodyTables), styles_(styles),
        content_(content), relinker_(relinker), scan_(bodyText(content)) {
    buildEvents();
    for (const auto *list : {&fragment_.wrappers, &content.finalWrappers})
      for (const Fragment::WrapperCopy &wrapper : *list)
        pending_[static_cast<std::size_t>(wrapper.level)].list.push_back(&wrapper);
    // A character's tracked change, looked up for every character: a story without tracked
    // changes, as a report is, needs no table of them.
    if (!content.revisions.empty())
      revisionAt_.assign(static_cast<std::size_t>(scan_.length()) + 1, -1);
    for (std::size_t i = 0; i < content.revisions.size(); ++i) {
      const TextRange range = content.revisions[i].range;
      for (Position p = std::max<Position>(range.start, 0);
           p < std::min<Position>(range.end, scan_.length() + 1); ++p)
        revisionAt_[static_cast<std::size_t>(p)] = static_cast<int>(i);
    }
  }

  // Writes the story into `body`, handing its finished blocks to `out` whenever nothing in them
  // is open any more. A top-level table goes out a row at a time between its start and end tags;
  // a row that holds only what text made straight can say goes out as such text.
  void write(pugi::xml_node body, StoryOutput &out) {
    container_ = body;
    out_ = &out;
    walk();
    const Position length = scan_.length();
    beforeCharacter(length, false);
    closeParagraph(content_.finalMarkFormat, content_.finalParagraph, length);
    while (!open_.empty())
      closeTopWrapper();
    for (std::size_t i = fragment_.bookmarks.size(); i < bookmarkCount(); ++i)
      container_.append_child("w:bookmarkEnd").append_attribute("w:id") = i;
    out.writeBlocks(container_);
  }

private:
  // The bookmarks' markers; the comments' come from comments_, merged as they are written.
  void buildEvents() {
    events_.reserve(2 * bookmarkCount());
    for (std::size_t i = 0; i < bookmarkCount(); ++i) {
      const TextRange range = bookmark(i).range;
      const bool empty = range.start == range.end;
      events_.push_back({range.start, MarkerEvent::BookmarkStart, 1, i});
      // The end of a bookmark over the final paragraph mark follows that paragraph.
      if (i < fragment_.bookmarks.size())
        events_.push_back({range.end, MarkerEvent::BookmarkEnd, empty ? 2 : 0, i});
    }
    std::stable_sort(events_.begin(), events_.end(),
                     [](const MarkerEvent &a, const MarkerEvent &b) {
                       return a.at != b.at ? a.at < b.at : a.order < b.order;
                     });
  }

  std::size_t bookmarkCount() const {
    return fragment_.bookmarks.size() + content_.finalBookmarks.size();
  }
  const Fragment::BookmarkCopy &bookmark(std::size_t i) const {
    return i < fragment_.bookmarks.size() ? fragment_.bookmarks[i]
                                          : content_.finalBookmarks[i - fragment_.bookmarks.size()];
  }

  pugi::xml_node paragraph() {
    if (!paragraph_)
      paragraph_ = container_.append_child("w:p");
    return paragraph_;
  }

  // Positions come in increasing order: one walk through the markers serves the whole story. At
  // one position, each order has the bookmarks' markers first, then the comments'.
  void writeEvents(Position p, bool atRowEnd) {
    while (nextEvent_ < events_.size() && events_[nextEvent_].at < p)
      ++nextEvent_;
    const bool bookmarks = nextEvent_ < events_.size() && events_[nextEvent_].at == p;
    if (!comments_.anyAt(p) && !bookmarks)
      return;
    flushText();
    if (textRow_) {
      // A row goes out as text with no bookmark in it: its markers are the comments'.
      for (int order = 0; order <= 2; ++order)
        for (CommentMarkers::Marker marker; comments_.take(p, order, marker);)
          rowText_.marker(marker.end ? "w:commentRangeEnd" : "w:commentRangeStart", marker.comment,
                          atRowEnd);
      rowText_.breakRun();
      return;
    }
    pugi::xml_node parent = atRowEnd ? openTables_.back().row : inlineParent();
    for (int order = 0; order <= 2; ++order) {
      for (; nextEvent_ < events_.size() && events_[nextEvent_].at == p &&
             events_[nextEvent_].order == order;
           ++nextEvent_)
        writeEvent(parent, events_[nextEvent_].kind, events_[nextEvent_].index);
      for (CommentMarkers::Marker marker; comments_.take(p, order, marker);)
        writeEvent(parent, marker.end ? MarkerEvent::CommentEnd : MarkerEvent::CommentStart,
                   marker.comment);
    }
    run_ = {};
  }

  void writeEvent(pugi::xml_node parent, MarkerEvent::Kind kind, std::size_t index) {
    switch (kind) {
    case MarkerEvent::BookmarkStart: {
      pugi::xml_node node = parent.append_child("w:bookmarkStart");
      node.append_attribute("w:id") = index;
      node.append_attribute("w:name") = xmlText(bookmark(index).name).c_str();
      break;
    }
    case MarkerEvent::BookmarkEnd:
      parent.append_child("w:bookmarkEnd").append_attribute("w:id") = index;
      break;
    case MarkerEvent::CommentStart:
      parent.append_child("w:commentRangeStart").append_attribute("w:id") = index;
      break;
    case MarkerEvent::CommentEnd:
      parent.append_child("w:commentRangeEnd").append_attribute("w:id") = index;
      break;
    }
  }

  void beforeCharacter(Position p, bool rowEnd) override {
    at_ = p;
    // Between top-level blocks nothing written refers to a node of the story any more.
    if (!paragraph_ && openTables_.empty() && open_.empty() && container_.first_child()) {
      out_->writeBlocks(container_);
      revisionNode_ = {};
    }
    if (!rowEnd) {
      closeWrappers(WrapperLevel::Inline, p, false);
      if (!paragraph_)
        openWrappers(WrapperLevel::Block, p, paragraphEndAfter(p));
    }
    writeEvents(p, rowEnd);
    if (!rowEnd)
      openWrappers(WrapperLevel::Inline, p, p);
  }

  // --- Wrappers: kept markup around paragraphs, runs, rows or cells ---
  // Each level has its wrappers in start order; a wrapper opens where an element of its level
  // starts and closes where one ends. A container closing closes the wrappers opened inside
  // it, so that the XML nests whatever edits did to the ranges: a wrapper an edit left without
  // a place of its level is written around less, or left out.
  struct PendingWrappers {
    std::vector<const Fragment::WrapperCopy *> list;
    std::size_t next = 0;
  };
  struct OpenWrapper {
    const Fragment::WrapperCopy *copy;
    pugi::xml_node saved; // the parent its level's elements went to before it opened
    std::size_t depth;    // tables open when it opened
  };

  // Opens the wrappers of `level` starting by `p` that reach at least to `blockEnd` (a
  // paragraph's or table's end for blocks, which cannot end inside one).
  void openWrappers(WrapperLevel level, Position p, Position blockEnd) {
    PendingWrappers &pending = pending_[static_cast<std::size_t>(level)];
    while (pending.next < pending.list.size() && pending.list[pending.next]->range.start <= p) {
      const Fragment::WrapperCopy &wrapper = *pending.list[pending.next];
      const bool empty = wrapper.range.start == wrapper.range.end;
      if (wrapper.range.end < p || (!empty && wrapper.range.end == p)) {
        ++pending.next; // its place went in an edit
        continue;
      }
      if (!empty && wrapper.range.end < blockEnd)
        return; // it waits for an element it can hold
      ++pending.next;
      pugi::xml_node &parent = parentFor(level);
      if (level == WrapperLevel::Inline) {
        flushText();
        run_ = {};
      }
      open_.push_back({&wrapper, parent, openTables_.size()});
      parent = appendWrapper(parent.type() == pugi::node_null ? paragraph() : parent, wrapper.xml);
      if (!wrapper.placeholder.empty() && textOf(wrapper.range) != wrapper.placeholder)
        wrapperElement(parent).child("w:sdtPr").remove_child("w:showingPlcHdr");
      closeWrappers(level, p, false);
    }
  }

  // Closes the innermost wrappers of `level` opened at this table depth: those ending by `p`,
  // or all of them when `all`.
  void closeWrappers(WrapperLevel level, Position p, bool all) {
    while (!open_.empty() && open_.back().copy->level == level &&
           open_.back().depth == openTables_.size() && (all || open_.back().copy->range.end <= p))
      closeTopWrapper();
  }

  void closeTopWrapper() {
    const OpenWrapper top = open_.back();
    open_.pop_back();
    if (top.copy->level == WrapperLevel::Inline) {
      flushText();
      run_ = {};
    }
    parentFor(top.copy->level) = top.saved;
  }

  // Where elements of `level` go now; a null node for runs means the paragraph itself.
  pugi::xml_node &parentFor(WrapperLevel level) {
    switch (level) {
    case WrapperLevel::Block:
      return container_;
    case WrapperLevel::Inline:
      return inline_;
    case WrapperLevel::Row:
      return openTables_.back().rows;
    case WrapperLevel::Cell:
      return openTables_.back().cells;
    }
    return container_;
  }

  static pugi::xml_node appendWrapper(pugi::xml_node parent, const std::string &shell) {
    pugi::xml_document parsed;
    if (!parsed.load_buffer(shell.data(), shell.size(),
                            pugi::parse_default | pugi::parse_ws_pcdata_single) ||
        !parsed.first_child())
      return parent;
    pugi::xml_node element = parent.append_copy(parsed.first_child());
    return std::string_view(element.name()) == "w:sdt" ? element.append_child("w:sdtContent")
                                                       : element;
  }

  pugi::xml_node inlineParent() { return inline_ ? inline_ : paragraph(); }

  static pugi::xml_node wrapperElement(pugi::xml_node content) {
    return std::string_view(content.name()) == "w:sdtContent" ? content.parent() : content;
  }

  // The text of a range as the reader counted it: a range past the fragment takes in the
  // final paragraph mark.
  std::u16string textOf(TextRange range) const {
    const Position end = std::min(range.end, scan_.length());
    std::u16string text = scan_.text(range.start, end);
    if (range.end > end)
      text += wch::ParagraphMark;
    return text;
  }

  // The position just after the paragraph that holds `p`.
  Position paragraphEndAfter(Position p) { return paragraphEnds_.from(p) + 1; }

  void paragraphEnd(RunStyle style, Position p) override {
    closeParagraph(fragment_.charFormats[style.charFormat], fragment_.paraFormats[style.paraFormat],
                   p, style);
  }

  void character(char16_t c, RunStyle style, Position p) override { writeCharacter(c, style, p); }

  void openTable(std::size_t table) override {
    flushText();
    paragraph_ = {};
    run_ = {};
    openWrappers(WrapperLevel::Block, opening(), tables_.tableEnd(table));
    // A table of a report can hold most of the story: held as one tree until its end, it
    // would cost several times its text. Rows that nothing open refers to go out as they end.
    const bool streamed = openTables_.empty() && open_.empty() && revisionAt_.empty();
    if (streamed && container_.first_child())
      out_->writeBlocks(container_);
    pugi::xml_node node =
        appendFromShell(container_, "w:tbl", tables_.tableProperties(table).elementXml);
    writeTableProperties(node, table);
    openTables_.push_back({node, {}, container_, node, {}, streamed && !node.first_attribute()});
  }

  // Whether the rows of the innermost table can go out now: it is streamed, and nothing open
  // holds them.
  bool rowsGoOut() const {
    const OpenTable &open = openTables_.back();
    return open.streamed && openTables_.size() == 1 && open_.empty() && open.rows == open.table;
  }

  // The rows of the streamed table ended so far, with what comes before them.
  void writeOutRows() {
    OpenTable &open = openTables_.back();
    if (!rowsGoOut())
      return;
    if (!open.started) {
      out_->writeTag(open.table, true);
      open.started = true;
    }
    out_->writeBlocks(open.table);
  }

  void writeTableProperties(pugi::xml_node node, std::size_t table) {
    const TableProperties &own = tables_.tableProperties(table);
    pugi::xml_node properties = node.append_child("w:tblPr");
    if (anyBorder(own.borders.data(), 6)) {
      pugi::xml_node borders = properties.append_child("w:tblBorders");
      const char *names[] = {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"};
      for (int i = 0; i < 6; ++i)
        writeBorder(borders, names[i], own.borders[i]);
    }
    if (!own.keptXml.empty()) {
      addKeptProperties(properties, own.keptXml);
      orderProperties(properties, PropertyKind::Table);
    }
    const std::string grid = gridToWrite(tables_, table);
    node.append_buffer(grid.data(), grid.size());
  }

  // The nodes of an open table and the container it was opened in.
  struct OpenTable {
    pugi::xml_node table;
    pugi::xml_node row;
    pugi::xml_node outer;
    pugi::xml_node rows;   // where rows go: the table or a wrapper of rows
    pugi::xml_node cells;  // where cells go: the row or a wrapper of cells
    bool streamed = false; // a top-level table whose rows go out as they end
    bool started = false;  // its start tag is written
  };

  void openRow(std::size_t table, std::size_t row) override {
    if (row > 0)
      writeOutRows();
    openWrappers(WrapperLevel::Row, opening(), opening() + 1);
    OpenTable &open = openTables_.back();
    const bool heading = tables_.heading(table, row);
    const std::string &keptXml = tables_.rowKeptXml(table, row);
    textRow_ = rowGoesAsText(table, row);
    if (textRow_) {
      writeOutRows();
      open.row = open.cells = {};
      std::string attributes, properties;
      out_->appendShellAttributes(attributes, tables_.rowElementXml(table, row));
      if (heading || !keptXml.empty())
        appendRowProperties(properties, heading, keptXml);
      rowText_.startRow(attributes, properties);
      return;
    }
    open.row = appendFromShell(open.rows, "w:tr", tables_.rowElementXml(table, row));
    open.cells = open.row;
    if (heading || !keptXml.empty())
      writeRowProperties(open.row, heading, keptXml);
  }

  static void writeRowProperties(pugi::xml_node tableRow, bool heading,
                                 const std::string &keptXml) {
    pugi::xml_node properties = tableRow.append_child("w:trPr");
    if (heading)
      properties.append_child("w:tblHeader");
    addKeptProperties(properties, keptXml);
    orderProperties(properties, PropertyKind::Row);
  }

  // Whether the row opening now can go out as text made straight: a row of a streamed table
  // that holds nothing only a tree writes (a wrapper, a bookmark, a nested table, a picture or
  // an object, kept children of its own or of its paragraphs).
  bool rowGoesAsText(std::size_t table, std::size_t row) {
    if (!rowsGoOut() || !out_->writesShellStraight(tables_.rowElementXml(table, row)))
      return false;
    // The row ends at the mark that follows its cells' marks.
    std::size_t marks = tables_.cellCount(table, row) + 1;
    Position end = opening();
    for (; end < scan_.length(); ++end) {
      const char16_t c = scan_.at(end);
      if (c == wch::Picture || c == wch::NoteReference || c == wch::ObjectAnchor)
        return false;
      if ((c == wch::ParagraphMark || c == wch::CellMark) &&
          !out_->writesShellStraight(
              fragment_.paraFormats[scan_.styleAt(end).paraFormat].elementXml))
        return false;
      if (c == wch::CellMark && --marks == 0)
        break;
    }
    // A hidden end mark is written into the row's properties when the row closes.
    if (marks != 0 || nextTableStart() <= end || rowMarkHidden(end))
      return false;
    for (std::size_t e = nextEvent_; e < events_.size() && events_[e].at <= end; ++e)
      if (events_[e].at >= opening())
        return false;
    return std::none_of(std::begin(pending_), std::end(pending_), [&](const PendingWrappers &p) {
      return p.next < p.list.size() && p.list[p.next]->range.start <= end;
    });
  }

  // The w:trPr of a text row: rows repeat a few, each written once and printed once.
  void appendRowProperties(std::string &text, bool heading, const std::string &keptXml) {
    for (const WrittenRow &written : writtenRows_)
      if (written.heading == heading && written.keptXml == keptXml) {
        out_->appendShared(text, written.trPr);
        return;
      }
    const bool cached = writtenRows_.size() < kWrittenCells;
    pugi::xml_node holder = (cached ? writtenCellsTree_ : scratch_).append_child("w:tr");
    writeRowProperties(holder, heading, keptXml);
    if (!cached) {
      out_->appendNode(text, holder.first_child());
      scratch_.reset();
      return;
    }
    writtenRows_.push_back({heading, keptXml, holder.first_child()});
    out_->appendShared(text, holder.first_child());
  }

  void openCell(std::size_t table, std::size_t row, std::size_t index) override {
    const CellProperties &cell = tables_.cell(table, row, index);
    openWrappers(WrapperLevel::Cell, opening(), opening() + 1);
    paragraph_ = {};
    run_ = {};
    const WrittenCell *written = writtenCell(cell);
    if (textRow_) {
      container_ = {};
      std::string properties;
      if (written) {
        out_->appendShared(properties, written->tcPr);
      } else {
        writeCellProperties(scratch_.append_child("w:tc"), cell);
        if (pugi::xml_node tcPr = scratch_.first_child().first_child())
          out_->appendNode(properties, tcPr);
        scratch_.reset();
      }
      rowText_.startCell(properties);
      return;
    }
    container_ = openTables_.back().cells.append_child("w:tc");
    if (!written)
      writeCellProperties(container_, cell);
    else if (written->tcPr)
      container_.append_copy(written->tcPr);
  }

  // The w:tcPr of the cell properties met last, written once and copied into each cell that has
  // them: a table report's rows repeat a few cells' properties, and writing their kept
  // properties means parsing and ordering them.
  struct WrittenCell {
    CellProperties properties;
    pugi::xml_node tcPr;
  };
  static constexpr std::size_t kWrittenCells = 16;

  struct WrittenRow {
    bool heading;
    std::string keptXml;
    pugi::xml_node trPr;
  };

  // The cached w:tcPr of `cell` (null when it has none); none when the cache is full.
  const WrittenCell *writtenCell(const CellProperties &cell) {
    for (const WrittenCell &written : writtenCells_)
      if (written.properties == cell)
        return &written;
    if (writtenCells_.size() == kWrittenCells)
      return nullptr;
    pugi::xml_node holder = writtenCellsTree_.append_child("w:tc");
    writeCellProperties(holder, cell);
    writtenCells_.push_back({cell, holder.child("w:tcPr")});
    return &writtenCells_.back();
  }

  static void writeCellProperties(pugi::xml_node tableCell, const CellProperties &cell) {
    pugi::xml_node properties = tableCell.append_child("w:tcPr");
    if (cell.width > 0) {
      pugi::xml_node width = properties.append_child("w:tcW");
      width.append_attribute("w:w") = std::llround(cell.width * kTwipsPerPoint);
      width.append_attribute("w:type") = "dxa";
    }
    if (anyBorder(cell.borders.data(), 4)) {
      pugi::xml_node borders = properties.append_child("w:tcBorders");
      const char *names[] = {"w:top", "w:left", "w:bottom", "w:right"};
      for (int i = 0; i < 4; ++i)
        writeBorder(borders, names[i], cell.borders[i]);
    }
    if (!cell.keptXml.empty()) {
      addKeptProperties(properties, cell.keptXml);
      orderProperties(properties, PropertyKind::Cell);
    }
    if (!properties.first_child())
      tableCell.remove_child(properties);
  }

  void closeCell(std::size_t, std::size_t, RunStyle style, Position p) override {
    paragraphEnd(style, p);
    closeWrappers(WrapperLevel::Block, p + 1, true);
    closeWrappers(WrapperLevel::Cell, p + 1, false);
    if (textRow_)
      rowText_.endCell();
  }

  bool rowMarkHidden(Position mark) {
    return fragment_.charFormats[scan_.styleAt(mark).charFormat].hidden;
  }

  void closeRow(std::size_t, std::size_t) override {
    if (!textRow_ && rowMarkHidden(at_)) {
      pugi::xml_node row = openTables_.back().row;
      pugi::xml_node properties = row.child("w:trPr");
      if (!properties) {
        const pugi::xml_node exceptions = row.child("w:tblPrEx");
        properties =
            exceptions ? row.insert_child_after("w:trPr", exceptions) : row.prepend_child("w:trPr");
      }
      properties.append_child("w:hidden");
      orderProperties(properties, PropertyKind::Row);
    }
    closeWrappers(WrapperLevel::Cell, at_ + 1, true);
    closeWrappers(WrapperLevel::Row, at_ + 1, false);
    if (textRow_)
      out_->writeText(rowText_.endRow());
    textRow_ = false;
  }

  void closeTable() override {
    closeWrappers(WrapperLevel::Row, at_ + 1, true);
    if (openTables_.back().started) {
      out_->writeBlocks(openTables_.back().table);
      out_->writeTag(openTables_.back().table, false);
      openTables_.back().table.parent().remove_child(openTables_.back().table);
    }
    container_ = openTables_.back().outer;
    openTables_.pop_back();
    paragraph_ = {};
    run_ = {};
    closeWrappers(WrapperLevel::Block, at_ + 1, false);
  }

  // `formats`, when given, are the indices of `markFormat` and `format` in the fragment.
  void closeParagraph(const CharFormat &markFormat, const ParagraphFormat &format, Position p,
                      std::optional<RunStyle> formats = std::nullopt) {
    flushText();
    const int revision = revisionAt(p);
    std::function<void(pugi::xml_node)> markChange;
    if (revision >= 0)
      markChange = [&](pugi::xml_node rPr) {
        const auto index = static_cast<std::size_t>(revision);
        revisionAttributes(rPr.append_child(content_.revisions[index].kind == RevisionKind::Insert
                                                ? "w:ins"
                                                : "w:del"),
                           index);
      };
    closeWrappers(WrapperLevel::Inline, p, true);
    if (textRow_) {
      std::string attributes, properties;
      out_->appendShellAttributes(attributes, format.elementXml);
      out_->appendShared(properties,
                         paragraphProperties_.properties(formats->paraFormat, formats->charFormat));
      rowText_.endParagraph(attributes, properties);
    } else if (formats && revision < 0)
      paragraphProperties_.apply(paragraph(), formats->paraFormat, formats->charFormat);
    else
      writeParagraphProperties(paragraph(), format, markFormat, styles_, markChange);
    paragraphFormat_ = format;
    paragraph_ = {};
    run_ = {};
    closeWrappers(WrapperLevel::Block, p + 1, false);
  }

  void revisionAttributes(pugi::xml_node node, std::size_t revision) {
    const RevisionCopy &copy = content_.revisions[revision];
    node.append_attribute("w:id") = revisionIdBase_ + revision;
    node.append_attribute("w:author") = xmlText(copy.author).c_str();
    if (const std::string date = isoFromOleDate(copy.date); !date.empty())
      node.append_attribute("w:date") = date.c_str();
  }

  // The run that receives the character at `p`, started anew when the formatting or tracked
  // change differs from the current one.
  pugi::xml_node runFor(RunStyle style, Position p) {
    const int revision = revisionAt(p);
    if (textRow_) {
      if (rowText_.inRun() && runStyle_ == style.charFormat)
        return {};
      flushText();
      std::string properties;
      out_->appendShared(properties,
                         runProperties_.properties(style.charFormat, currentParagraphStyle(p)));
      rowText_.startRun(properties);
      runStyle_ = style.charFormat;
      return {};
    }
    if (run_ && runStyle_ == style.charFormat && runRevision_ == revision)
      return run_;
    flushText();
    pugi::xml_node parent = inlineParent();
    if (revision >= 0) {
      if (!revisionNode_ || runRevision_ != revision || revisionNode_.parent() != parent ||
          parent.last_child() != revisionNode_) {
        revisionNode_ = parent.append_child(
            content_.revisions[static_cast<std::size_t>(revision)].kind == RevisionKind::Insert
                ? "w:ins"
                : "w:del");
        revisionAttributes(revisionNode_, static_cast<std::size_t>(revision));
      }
      parent = revisionNode_;
    }
    run_ = parent.append_child("w:r");
    runStyle_ = style.charFormat;
    runRevision_ = revision;
    runProperties_.apply(run_, style.charFormat, currentParagraphStyle(p));
    return run_;
  }

  int revisionAt(Position p) const {
    return revisionAt_.empty() ? -1 : revisionAt_[static_cast<std::size_t>(p)];
  }

  // The paragraph style that applies at `p`: the style of the next paragraph end.
  const std::u16string &currentParagraphStyle(Position p) {
    return paragraphEnds_.from(p) < paragraphEnds_.length()
               ? fragment_.paraFormats[paragraphEnds_.format()].style
               : content_.finalParagraph.style;
  }

  void flushText() {
    if (pendingText_.empty())
      return;
    const bool code = !fieldCode_.empty() && fieldCode_.back();
    const char *name = code ? (pendingDeleted_ ? "w:delInstrText" : "w:instrText")
                            : (pendingDeleted_ ? "w:delText" : "w:t");
    if (textRow_) {
      rowText_.runText(name, toUtf8(pendingText_));
    } else {
      const std::string utf8 = toUtf8(pendingText_);
      pugi::xml_node text = run_.append_child(name);
      if (needsPreservedSpace(utf8))
        text.append_attribute("xml:space") = "preserve";
      text.text() = utf8.c_str();
    }
    pendingText_.clear();
  }

  void writeCharacter(char16_t c, RunStyle style, Position p) {
    pugi::xml_node run = runFor(style, p);
    const bool deleted =
        runRevision_ >= 0 &&
        content_.revisions[static_cast<std::size_t>(runRevision_)].kind == RevisionKind::Delete;
    auto element = [&](const char *name) {
      flushText();
      return run.append_child(name);
    };
    if (const std::optional<RunElement> empty = runElement(c)) {
      appendRunElement(run, empty->name, empty->attribute, empty->value);
      if (c == wch::FieldBegin)
        fieldCode_.push_back(true);
      else if (c == wch::FieldSeparator && !fieldCode_.empty())
        fieldCode_.back() = false;
      else if (c == wch::FieldEnd && !fieldCode_.empty())
        fieldCode_.pop_back();
      return;
    }
    switch (c) {
    case wch::CommentMark: {
      // The comments come in mark order, as the walk meets their marks.
      const std::vector<Fragment::CommentAnchor> &anchors = content_.commentAnchors;
      while (nextComment_ < anchors.size() && anchors[nextComment_].mark < p)
        ++nextComment_;
      if (nextComment_ < anchors.size() && anchors[nextComment_].mark == p)
        appendRunElement(run, "w:commentReference", "w:id", std::to_string(nextComment_));
      return;
    }
    case wch::Picture:
      if (pictureIndex_ < fragment_.pictures.size())
        writePicture(element("w:drawing"), fragment_.pictures[pictureIndex_++]);
      return;
    case wch::NoteReference:
    case wch::ObjectAnchor:
      if (objectIndex_ < fragment_.objects.size()) {
        flushText();
        const std::string &payload = fragment_.objects[objectIndex_++].payload;
        run.append_buffer(payload.data(), payload.size(),
                          pugi::parse_default | pugi::parse_ws_pcdata_single);
      }
      return;
    default:
      break;
    }
    pendingDeleted_ = deleted;
    pendingText_.push_back(xmlSafe(c));
  }

  // The empty element of a run that a character is written as, with its one attribute if any.
  struct RunElement {
    const char *name;
    const char *attribute = nullptr;
    const char *value = "";
  };
  static std::optional<RunElement> runElement(char16_t c) {
    switch (c) {
    case u'\t':
      return RunElement{"w:tab"};
    case wch::LineBreak:
      return RunElement{"w:br"};
    case wch::PageBreak:
      return RunElement{"w:br", "w:type", "page"};
    case u'\x0E':
      return RunElement{"w:br", "w:type", "column"};
    case u'\x1E':
      return RunElement{"w:noBreakHyphen"};
    case u'\x1F':
      return RunElement{"w:softHyphen"};
    case wch::FieldBegin:
      return RunElement{"w:fldChar", "w:fldCharType", "begin"};
    case wch::FieldSeparator:
      return RunElement{"w:fldChar", "w:fldCharType", "separate"};
    case wch::FieldEnd:
      return RunElement{"w:fldChar", "w:fldCharType", "end"};
    default:
      return std::nullopt;
    }
  }

  void appendRunElement(pugi::xml_node run, const char *name, const char *attribute,
                        const std::string &value) {
    flushText();
    if (textRow_) {
      rowText_.runElement(name, attribute, value);
      return;
    }
    pugi::xml_node node = run.append_child(name);
    if (attribute)
      node.append_attribute(attribute) = value.c_str();
  }

  void writePicture(pugi::xml_node drawing, const PictureData &picture) {
    pugi::xml_node inlinePicture = drawing.append_child("wp:inline");
    for (const char *distance : {"distT", "distB", "distL", "distR"})
      inlinePicture.append_attribute(distance) = 0;
    pugi::xml_node extent = inlinePicture.append_child("wp:extent");
    extent.append_attribute("cx") = emu(picture.width);
    extent.append_attribute("cy") = emu(picture.height);
    const std::string name = "Picture " + number(++pictureNumber_);
    pugi::xml_node docPr = inlinePicture.append_child("wp:docPr");
    docPr.append_attribute("id") = pictureNumber_;
    docPr.append_attribute("name") = name.c_str();
    inlinePicture.append_child("wp:cNvGraphicFramePr")
        .append_child("a:graphicFrameLocks")
        .append_attribute("noChangeAspect") = 1;
    pugi::xml_node data = inlinePicture.append_child("a:graphic").append_child("a:graphicData");
    data.append_attribute("uri") = "http://schemas.openxmlformats.org/drawingml/2006/picture";
    pugi::xml_node pic = data.append_child("pic:pic");
    pugi::xml_node nv = pic.append_child("pic:nvPicPr");
    pugi::xml_node cNvPr = nv.append_child("pic:cNvPr");
    cNvPr.append_attribute("id") = pictureNumber_;
    cNvPr.append_attribute("name") = name.c_str();
    nv.append_child("pic:cNvPicPr");
    pugi::xml_node fill = pic.append_child("pic:blipFill");
    pugi::xml_node blip = fill.append_child("a:blip");
    if (picture.bytes)
      blip.append_attribute("r:embed") = relinker_.embed(picture).c_str();
    if (!picture.linkedFile.empty())
      blip.append_attribute("r:link") = relinker_.link(picture.linkedFile).c_str();
    if (picture.cropLeft || picture.cropTop || picture.cropRight || picture.cropBottom) {
      const double width = picture.naturalWidth > 0 ? picture.naturalWidth : picture.width;
      const double height = picture.naturalHeight > 0 ? picture.naturalHeight : picture.height;
      pugi::xml_node crop = fill.append_child("a:srcRect");
      auto share = [](double part, double whole) {
        return whole > 0 ? std::llround(part * 100000.0 / whole) : 0;
      };
      crop.append_attribute("l") = share(picture.cropLeft, width);
      crop.append_attribute("t") = share(picture.cropTop, height);
      crop.append_attribute("r") = share(picture.cropRight, width);
      crop.append_attribute("b") = share(picture.cropBottom, height);
    }
    fill.append_child("a:stretch").append_child("a:fillRect");
    pugi::xml_node shape = pic.append_child("pic:spPr");
    pugi::xml_node transform = shape.append_child("a:xfrm");
    pugi::xml_node offset = transform.append_child("a:off");
    offset.append_attribute("x") = 0;
    offset.append_attribute("y") = 0;
    pugi::xml_node size = transform.append_child("a:ext");
    size.append_attribute("cx") = emu(picture.width);
    size.append_attribute("cy") = emu(picture.height);
    pugi::xml_node geometry = shape.append_child("a:prstGeom");
    geometry.append_attribute("prst") = "rect";
    geometry.append_child("a:avLst");
    if (picture.border.lineStyle != 0) {
      pugi::xml_node line = shape.append_child("a:ln");
      line.append_attribute("w") = emu(picture.border.lineWidth / 8.0);
      pugi::xml_node color = line.append_child("a:solidFill").append_child("a:srgbClr");
      const std::string hex = hexFromColor(picture.border.color);
      color.append_attribute("val") = hex == "auto" ? "000000" : hex.c_str();
    }
  }

  const StyleSheet &styles_;
  const DocxContent &content_;
  Relinker &relinker_;
  // Reads the text apart from the walk: ahead of it, and once before it.
  StoryTextView scan_;
  StoryOutput *out_ = nullptr;
  ParagraphPropertiesCache paragraphProperties_{fragment_.paraFormats, fragment_.charFormats,
                                                styles_};
  RunPropertiesCache runProperties_{fragment_.charFormats, styles_};
  // The bookmarks' markers by position, then order, in the order added.
  std::vector<MarkerEvent> events_;
  std::size_t nextEvent_ = 0;
  CommentMarkers comments_{content_.commentAnchors};
  std::size_t nextComment_ = 0;
  std::vector<int> revisionAt_;
  std::vector<OpenTable> openTables_;
  std::vector<WrittenCell> writtenCells_;
  std::vector<WrittenRow> writtenRows_;
  pugi::xml_document writtenCellsTree_;
  // Properties written once, for text made straight.
  pugi::xml_document scratch_;
  RowText rowText_;
  bool textRow_ = false; // the row open goes out as text made straight
  PendingWrappers pending_[4];
  std::vector<OpenWrapper> open_;
  Position at_ = 0;
  pugi::xml_node inline_;
  std::vector<bool> fieldCode_;
  pugi::xml_node container_, paragraph_, run_, revisionNode_;
  std::u16string pendingText_;
  bool pendingDeleted_ = false;
  ParagraphEnds paragraphEnds_{bodyText(content_)};
  std::uint32_t runStyle_ = 0;
  int runRevision_ = -1;
  ParagraphFormat paragraphFormat_;
  std::size_t pictureIndex_ = 0, objectIndex_ = 0;
  long long pictureNumber_ = 0;
  static constexpr std::size_t revisionIdBase_ = 1000000;
};

} // namespace

WrittenStory writeStories(Package &package, const StyleSheet &styles, const DocxContent &content) {
  const std::string mainPart = package.mainPart();
  pugi::xml_node root = package.xmlWithoutText(mainPart).document_element();
  declareNamespaces(root, {"w", "r", "wp", "a", "pic", "w14"});
  pugi::xml_node body = root.child("w:body");
  if (!body)
    body = root.append_child("w:body");
  pugi::xml_node section = body.last_child();
  if (std::string_view(section.name()) != "w:sectPr")
    section = {};
  for (pugi::xml_node child = body.first_child(); child;) {
    pugi::xml_node next = child.next_sibling();
    if (child != section)
      body.remove_child(child);
    child = next;
  }
  // Ids are renumbered in document order: what comes before the body, the story, the rest.
  WrittenStory written{
      StoryIdRenumbering(package, mainPart, commentPartsReplaced(package, content)), {}};
  for (pugi::xml_node child = root.first_child(); child != body; child = child.next_sibling())
    written.ids.renumber(child);
  // The story is built a top-level block at a time in a tree of its own and written out as
  // text, deflated as it comes, which the part holds where the body's content goes, before the
  // section properties.
  TextDeflater text(kSaveCompressionLevel);
  UsedPrefixes used;
  StoryOutput out(text, used, written.ids, written.references);
  pugi::xml_document story;
  Relinker relinker{package, mainPart, {}, {}};
  StoryWriter(styles, content, relinker).write(story.append_child("w:body"), out);
  const pugi::xml_node placeholder =
      section ? body.insert_child_before(pugi::node_pi, section) : body.append_child(pugi::node_pi);
  for (pugi::xml_node child = placeholder.next_sibling(); child; child = child.next_sibling())
    written.ids.renumber(child);
  for (pugi::xml_node child = body.next_sibling(); child; child = child.next_sibling())
    written.ids.renumber(child);
  used.declareOn(root);
  package.setTextAt(mainPart, placeholder, text.finish());
  return written;
}

} // namespace host::word::docx
