// Random templates of table and paragraph REPEATs generated in place again and again through the
// real program, on both of the generator's roads, while their data changes and a person or a
// reviewer edits the report between runs: after every run the document shows what a first run of
// a fresh copy of the template over the same data shows, and ends as that run ends; where that
// run fails, the run in place fails with the same words, and where it leaves its copy as it was,
// the run in place leaves the document as it was. Words the person typed next to a command's mark
// show in the run in place where a first run's report shows them once typed at the same edge, and
// a paragraph the person added after a record's paragraphs where a first run's report shows it
// once added after the same record's; where that record is gone, the run refuses naming it.
#include "fuzz/fuzz_rounds.h"
#include "host/app/in_place_runs.h"
#include "host/app/in_place_sequences.h"
#include "host/com/bstr.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string_view>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using host::word::Document;
using host::word::Position;
using host::word::TextRange;

bool showsSomething(const Document &document, TextRange range) {
  for (const host::word::StyledRun &run : document.runs(range))
    if (!document.charFormat(run.style.charFormat).hidden)
      return true;
  return false;
}

// The rows of each record's region in a table that shows something, from its LINK's row to its
// ENDLINK's, and the table that holds them.
std::vector<std::pair<TextRange, TextRange>> recordRows(const Document &document) {
  std::vector<std::pair<TextRange, TextRange>> rows;
  for (std::size_t index = 1; index <= document.commentCount(); ++index) {
    const host::word::Comment &link = document.commentByIndex(index);
    if (std::u16string(link.initials) != u"LINK")
      continue;
    const auto start = document.cellAt(document.commentMark(link));
    for (std::size_t next = index + 1; start && next <= document.commentCount(); ++next) {
      const host::word::Comment &end = document.commentByIndex(next);
      if (std::u16string(end.initials) != u"ENDLINK" ||
          document.commentText(end) != document.commentText(link))
        continue;
      const auto last = document.cellAt(document.commentMark(end));
      if (last && last->table == start->table) {
        const TextRange range{document.rowRange(*start->table, start->row).start,
                              document.rowRange(*start->table, last->row).end};
        if (showsSomething(document, range))
          rows.emplace_back(range, document.tableRange(*start->table));
      }
      break;
    }
  }
  return rows;
}

// Shown text the edits put a comment on: the document's first word (above every region), its
// last (below them), and the ids of the records its regions show (inside one).
std::vector<TextRange> commentPlaces(const Document &document, int where) {
  const std::u16string text = document.rawText({0, document.length()});
  if (where == 0)
    return {{0, 6}};
  if (where == 2) {
    const std::size_t end = text.rfind(u"End.");
    return {{static_cast<Position>(end), static_cast<Position>(end + 4)}};
  }
  std::vector<TextRange> places;
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    const bool id = (text[at] == u'P' || text[at] == u'l') && text[at + 1] >= u'0' &&
                    text[at + 1] <= u'9' && (at == 0 || text[at - 1] != u'o');
    const TextRange range{static_cast<Position>(at), static_cast<Position>(at + 2)};
    if (id && showsSomething(document, range))
      places.push_back(range);
  }
  return places;
}

// The tables that show something, and in each the rows whose end mark shows: the rows a person
// sees, which Kivo did not hide.
std::vector<std::pair<host::word::Table *, std::vector<std::size_t>>>
shownRows(const Document &document) {
  std::vector<std::pair<host::word::Table *, std::vector<std::size_t>>> tables;
  for (host::word::Table *table : document.tables()) {
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < table->rowCount(); ++row) {
      const TextRange range = document.rowRange(*table, row);
      if (!document.charFormat(document.runs({range.end - 1, range.end}).front().style.charFormat)
               .hidden)
        rows.push_back(row);
    }
    if (!rows.empty())
      tables.emplace_back(table, std::move(rows));
  }
  return tables;
}

// Sets the hidden format of the text of the shown rows' cells, not of their marks: of one column
// of one table, or, for the comparison with a first run, of every cell.
void setShownCellsHidden(Document &document, bool hidden, std::optional<std::uint32_t> which) {
  auto tables = shownRows(document);
  if (tables.empty())
    return;
  if (which)
    tables = {tables[*which % tables.size()]};
  host::word::CharFormatChange change;
  change.hidden = hidden;
  for (const auto &[table, rows] : tables)
    for (const std::size_t row : rows) {
      const std::size_t cells = table->row(row).cellCount();
      for (std::size_t cell = 0; cell < cells; ++cell) {
        if (which && cell != *which % cells)
          continue;
        const TextRange range = document.cellRange(*table, row, cell);
        if (range.end - 1 > range.start)
          document.setCharFormat({range.start, range.end - 1}, change);
      }
    }
}

// What the document shows with the text of its shown rows shown: what a person hid in a column
// comes out, and what Kivo hid, whole rows, stays hidden.
std::string shownWithCellsRevealed(const fs::path &path) {
  auto opened = host::word::docx::openDocx(path);
  setShownCellsHidden(*opened.document, false, std::nullopt);
  return ActedOnLayout(*opened.document).text();
}

// The edges next to a command's mark where a person types a word: the start and the end of a table
// MASTER's line and of the line after its table (its ENDMAST's), the first place of a record's
// row and the last, and the first place of a paragraph region and the last.
enum TypedEdge {
  MasterLineStart,
  MasterLineEnd,
  EndMasterLineStart,
  EndMasterLineEnd,
  CellFirst,
  CellLast,
  RegionFirst,
  RegionLast,
  kTypedEdges
};

// A word typed next to a command's mark, the mark found again in another document by the LINKs
// around it, its keyword and text, and how many alike stand before it.
struct TypedWord {
  TypedEdge edge;
  std::u16string anchor;
  std::u16string word;
};

// The key of each comment's mark: the MASTER and LINK regions around it, its keyword and command,
// and a count of the alike before it, the same in every document showing the same regions.
std::vector<std::u16string> markAnchors(const Document &document) {
  std::vector<std::u16string> anchors, open;
  std::map<std::u16string, int> seen;
  for (std::size_t index = 1; index <= document.commentCount(); ++index) {
    const host::word::Comment &comment = document.commentByIndex(index);
    const std::u16string initials(comment.initials);
    // A table's MASTER records the look of the rows the run wrote after its command.
    std::u16string text = document.commentText(comment);
    text = text.substr(0, text.find(u"TABLEINFO"));
    const bool opens = initials == u"LINK" || initials == u"MASTER";
    const std::u16string region =
        (initials == u"MASTER" || initials == u"ENDMAST" ? u"M" : u"L") + text;
    if ((initials == u"ENDLINK" || initials == u"ENDMAST") && !open.empty() &&
        open.back() == region)
      open.pop_back();
    std::u16string key;
    for (const std::u16string &around : open)
      key += around + u"/";
    key += initials + u":" + text;
    anchors.push_back(key + u"#" + host::com::utf16FromUtf8(std::to_string(seen[key]++)));
    if (opens)
      open.push_back(region);
  }
  return anchors;
}

// Whether the anchor's mark stands outside every region or in a record's: not in the copy of a
// REPEAT's own region Kivo keeps hidden after the records' regions.
bool inARecordOrOutside(const std::u16string &anchor) {
  const std::size_t last = anchor.rfind(u'/');
  if (last == std::u16string::npos)
    return true;
  const std::size_t before = anchor.rfind(u'/', last - 1);
  return anchor[before == std::u16string::npos ? 0 : before + 1] == u'L';
}

// Whether the record region the LINK or ENDLINK comment starts or ends shows something: a region
// Kivo hid for a record that left may share its paragraph with regions that show, and has no
// first or last place a person sees.
bool regionShows(const Document &document, std::size_t index) {
  const host::word::Comment &comment = document.commentByIndex(index);
  const bool start = std::u16string(comment.initials) == u"LINK";
  const std::u16string partner = start ? u"ENDLINK" : u"LINK";
  for (std::size_t other = index; start ? other < document.commentCount() : other > 1;) {
    other = start ? other + 1 : other - 1;
    const host::word::Comment &end = document.commentByIndex(other);
    if (std::u16string(end.initials) != partner ||
        document.commentText(end) != document.commentText(comment))
      continue;
    const Position from = document.commentMark(start ? comment : end) + 1;
    const Position to = document.commentMark(start ? end : comment);
    return from < to && showsSomething(document, {from, to});
  }
  return false;
}

// Where the edge of the comment's mark is, when that comment has such an edge that shows.
std::optional<Position> typedEdgeAt(const Document &document, TypedEdge edge, std::size_t index,
                                    const std::u16string &anchor) {
  const host::word::Comment &comment = document.commentByIndex(index);
  const std::u16string initials(comment.initials);
  const Position mark = document.commentMark(comment);
  const auto cell = document.cellAt(mark);
  const TextRange paragraph = document.paragraphBounds(mark);
  const bool tableMaster =
      document.commentText(comment).find(u"TABLEINFO") != std::u16string::npos && !cell;
  std::optional<Position> at;
  switch (edge) {
  case MasterLineStart:
  case MasterLineEnd:
  case EndMasterLineStart:
  case EndMasterLineEnd:
    if (tableMaster && initials == (edge < EndMasterLineStart ? u"MASTER" : u"ENDMAST") &&
        inARecordOrOutside(anchor) && showsSomething(document, paragraph))
      at = edge == MasterLineStart || edge == EndMasterLineStart ? paragraph.start
                                                                 : paragraph.end - 1;
    break;
  case CellFirst:
  case CellLast:
    if (cell && initials == (edge == CellFirst ? u"LINK" : u"ENDLINK")) {
      const TextRange range =
          document.cellRange(*cell->table, cell->row, static_cast<std::size_t>(cell->cell));
      if (showsSomething(document, document.rowRange(*cell->table, cell->row)))
        at = edge == CellFirst ? range.start : range.end - 1;
    }
    break;
  case RegionFirst:
  case RegionLast:
    if (!cell && initials == (edge == RegionFirst ? u"LINK" : u"ENDLINK") &&
        regionShows(document, index))
      at = edge == RegionFirst ? mark + 1 : mark;
    break;
  case kTypedEdges:
    break;
  }
  return at;
}

// Types the word at the edge of the comment's mark, as plain text a person sees.
void typeWord(Document &document, Position at, const TypedWord &typed) {
  const bool atStart = typed.edge == MasterLineStart || typed.edge == EndMasterLineStart ||
                       typed.edge == CellFirst || typed.edge == RegionFirst;
  document.insertText(at, atStart ? typed.word + u" " : u" " + typed.word,
                      host::word::CharFormat{});
}

// Types a word at one of the edges the edit's `which` picks, and says where.
void typeWordAtEdge(Document &document, const PersonEdit &edit, std::vector<TypedWord> &typed) {
  const auto edge = static_cast<TypedEdge>(edit.which % kTypedEdges);
  const std::vector<std::u16string> anchors = markAnchors(document);
  std::vector<std::pair<std::size_t, Position>> places;
  for (std::size_t index = 1; index <= document.commentCount(); ++index)
    if (const auto at = typedEdgeAt(document, edge, index, anchors[index - 1]))
      places.emplace_back(index, *at);
  if (places.empty())
    return;
  const auto &[index, at] = places[edit.which / kTypedEdges % places.size()];
  typed.push_back({edge, anchors[index - 1],
                   u"tw" + host::com::utf16FromUtf8(std::to_string(typed.size() + 1)) + u"."});
  typeWord(document, at, typed.back());
}

// Types each word at its edge in a document that shows its mark's region, in the order the person
// typed them: a first run's report with what the person typed.
void typeWordsAgain(const fs::path &path, const std::vector<TypedWord> &typed) {
  auto opened = host::word::docx::openDocx(path);
  Document &document = *opened.document;
  for (const TypedWord &word : typed) {
    const std::vector<std::u16string> anchors = markAnchors(document);
    const auto found = std::find(anchors.begin(), anchors.end(), word.anchor);
    if (found == anchors.end())
      continue;
    const auto index = static_cast<std::size_t>(found - anchors.begin()) + 1;
    if (const auto at = typedEdgeAt(document, word.edge, index, word.anchor))
      typeWord(document, *at, word);
  }
  host::word::docx::saveDocx(document, opened.package, path);
}

// Whether the comment stands in no generated region: the record regions of the report's top level.
bool outsideRegions(const Document &document, std::size_t index) {
  int depth = 0;
  for (std::size_t before = 1; before < index; ++before) {
    const std::u16string initials(document.commentByIndex(before).initials);
    depth += initials == u"LINK" ? 1 : initials == u"ENDLINK" ? -1 : 0;
  }
  return depth == 0;
}

// The rows of the top-level tables that end a record's region, with the record's image: the
// rows a person's own row goes under.
std::map<std::pair<const host::word::Table *, std::size_t>, std::u16string>
regionLastRows(const Document &document) {
  std::map<std::pair<const host::word::Table *, std::size_t>, std::u16string> rows;
  for (std::size_t index = 1; index <= document.commentCount(); ++index) {
    const host::word::Comment &end = document.commentByIndex(index);
    if (std::u16string(end.initials) != u"ENDLINK" || !outsideRegions(document, index + 1))
      continue;
    if (const auto cell = document.cellAt(document.commentMark(end)))
      rows[{cell->table, cell->row}] = document.commentText(end);
  }
  return rows;
}

// A row the person added: its text, and the image of the record whose rows stand right above it
// (past other rows of the person's), empty when none does.
struct PersonRow {
  std::u16string text;
  std::u16string owner;
};

constexpr std::u16string_view kPersonRowWords = u"added ";

std::vector<PersonRow> personRows(const Document &document) {
  const auto lastRows = regionLastRows(document);
  const std::u16string text = document.rawText({0, document.length()});
  std::vector<PersonRow> rows;
  for (std::size_t at = text.find(kPersonRowWords); at != std::u16string::npos;
       at = text.find(kPersonRowWords, at + 1)) {
    const auto cell = document.cellAt(static_cast<Position>(at));
    if (!cell)
      continue;
    PersonRow row{text.substr(at, text.find(u'\a', at) - at), {}};
    for (std::size_t above = cell->row; above > 0 && row.owner.empty(); --above) {
      const auto found = lastRows.find({cell->table, above - 1});
      if (found != lastRows.end())
        row.owner = found->second;
      else if (document.rawText(document.rowRange(*cell->table, above - 1)).find(kPersonRowWords) ==
               std::u16string::npos)
        break;
    }
    rows.push_back(row);
  }
  return rows;
}

// Adds the person's row "added N" under the rows of a top-level record region that shows, where
// a shown row follows them.
void addPersonRow(Document &document, std::uint32_t which, int number) {
  std::vector<std::pair<host::word::Table *, std::size_t>> places;
  for (const auto &[row, image] : regionLastRows(document)) {
    auto *table = const_cast<host::word::Table *>(row.first);
    if (row.second + 1 >= table->rowCount())
      continue;
    const TextRange last = document.rowRange(*table, row.second);
    const TextRange next = document.rowRange(*table, row.second + 1);
    const auto shows = [&](TextRange range) {
      return !document
                  .charFormat(document.runs({range.end - 1, range.end}).front().style.charFormat)
                  .hidden;
    };
    if (shows(last) && shows(next))
      places.emplace_back(table, row.second + 1);
  }
  if (places.empty())
    return;
  // In the document's order, not the tables' addresses, so that a seed adds the same row again.
  std::sort(places.begin(), places.end(), [&](const auto &first, const auto &second) {
    const Position firstStart = document.tableRange(*first.first).start;
    const Position secondStart = document.tableRange(*second.first).start;
    return firstStart != secondStart ? firstStart < secondStart : first.second < second.second;
  });
  const auto &[table, row] = places[which % places.size()];
  document.insertRowAbove(*table, row);
  document.insertText(document.cellRange(*table, row, 0).start,
                      std::u16string(kPersonRowWords) +
                          host::com::utf16FromUtf8(std::to_string(number)),
                      host::word::CharFormat{});
}

// The key of the record an image names.
std::string recordKey(const std::u16string &image) {
  const std::size_t at = image.rfind(u"UniqueKey=");
  return at == std::u16string::npos ? "" : host::com::utf8FromUtf16(image.substr(at + 10));
}

// Whether the shown line is a row of the person's: its first cell, past the notes of its marks'
// format, starts with their words. A row they add above one whose first cell they hid takes
// that format for its marks.
bool isPersonRow(const std::string &line) {
  if (!line.starts_with('|'))
    return false;
  std::size_t at = 1;
  while (line.compare(at, 1, "{") == 0) {
    const std::size_t note = line.find('}', at);
    if (note == std::string::npos)
      return false;
    at = note + 1;
  }
  return line.compare(at, 6, "added ") == 0;
}

// The shown text without the person's rows, which a first run does not have.
std::string withoutPersonRows(const std::string &shown) {
  std::string kept;
  std::size_t from = 0;
  while (from < shown.size()) {
    const std::size_t end = std::min(shown.find('\n', from), shown.size());
    const std::string line = shown.substr(from, end - from + 1);
    if (!isPersonRow(line))
      kept += line;
    from = end + 1;
  }
  return kept;
}

// The ENDLINK of a top-level record region of paragraphs: the place right after its mark, the
// record's image, and the anchor that finds the mark again in another document (a record may
// have a region in two REPEATs).
struct ParagraphRegionEnd {
  Position after;
  std::u16string image;
  std::u16string anchor;
  bool shows;
};

std::vector<ParagraphRegionEnd> paragraphRegionEnds(const Document &document) {
  const std::vector<std::u16string> anchors = markAnchors(document);
  std::vector<ParagraphRegionEnd> ends;
  for (std::size_t index = 1; index <= document.commentCount(); ++index) {
    const host::word::Comment &end = document.commentByIndex(index);
    const Position mark = document.commentMark(end);
    if (std::u16string(end.initials) == u"ENDLINK" && !document.cellAt(mark) &&
        outsideRegions(document, index + 1))
      ends.push_back({mark + 1, document.commentText(end), anchors[index - 1],
                      !document.charFormatAt(mark).hidden});
  }
  return ends;
}

// A paragraph the person added after a record's paragraph region: its text, and the ENDLINK that
// stands right before it (past other paragraphs of the person's), when one does.
struct PersonParagraph {
  std::u16string text;
  std::optional<ParagraphRegionEnd> owner;
};

std::vector<PersonParagraph> personParagraphs(const Document &document) {
  const std::vector<ParagraphRegionEnd> ends = paragraphRegionEnds(document);
  const std::u16string text = document.rawText({0, document.length()});
  std::vector<PersonParagraph> paragraphs;
  for (std::size_t at = text.find(kPersonRowWords); at != std::u16string::npos;
       at = text.find(kPersonRowWords, at + 1)) {
    if (document.cellAt(static_cast<Position>(at)))
      continue;
    PersonParagraph paragraph{text.substr(at, text.find(host::word::wch::ParagraphMark, at) - at),
                              std::nullopt};
    for (std::size_t before = at; before > 0;) {
      const auto end = std::find_if(ends.begin(), ends.end(), [&](const ParagraphRegionEnd &end) {
        return end.after == static_cast<Position>(before);
      });
      if (end != ends.end()) {
        paragraph.owner = *end;
        break;
      }
      // Past a paragraph of the person's own right before.
      const std::size_t earlier = text.rfind(kPersonRowWords, before - 1);
      if (text[before - 1] != host::word::wch::ParagraphMark || earlier == std::u16string::npos ||
          text.find(host::word::wch::ParagraphMark, earlier) != before - 1)
        break;
      before = earlier;
    }
    paragraphs.push_back(paragraph);
  }
  return paragraphs;
}

void addParagraph(Document &document, Position at, const std::u16string &text) {
  document.insertText(at, text + std::u16string(1, host::word::wch::ParagraphMark),
                      host::word::CharFormat{});
}

// The shown text without its empty lines.
std::string withoutEmptyLines(std::string shown) {
  for (std::size_t at = shown.find("\n\n"); at != std::string::npos; at = shown.find("\n\n", at))
    shown.erase(at, 1);
  return shown;
}

// Whether the run's data holds the record of the key: a record that stays.
bool dataHolds(const RunData &data, const std::string &key) {
  const auto holds = [&](const FileRecords &records) {
    return std::any_of(records.begin(), records.end(),
                       [&](const auto &record) { return record.first == key; });
  };
  return holds(data.people) || (data.lines && holds(*data.lines));
}

// Adds the person's paragraph "added N" after the ENDLINK of a top-level record region of
// paragraphs that shows; for an odd `which`, after the region of a record the next run's data has
// lost, when there is one, so that runs meet the refusal as often as the kept paragraph.
void addPersonParagraph(Document &document, std::uint32_t which, int number, const RunData &next) {
  std::vector<Position> places, leaving;
  for (const ParagraphRegionEnd &end : paragraphRegionEnds(document)) {
    if (!end.shows)
      continue;
    places.push_back(end.after);
    if (!dataHolds(next, recordKey(end.image)))
      leaving.push_back(end.after);
  }
  const std::vector<Position> &among = which % 2 == 1 && !leaving.empty() ? leaving : places;
  if (among.empty())
    return;
  addParagraph(document, among[which / 2 % among.size()],
               std::u16string(kPersonRowWords) + host::com::utf16FromUtf8(std::to_string(number)));
}

// The person's rows and paragraphs with the key of the record each stands under or after, as
// "text: key" lines: what the checks after a run read of a road's document.
std::string personTextsAndOwners(const Document &document) {
  std::string listed;
  for (const PersonRow &row : personRows(document))
    listed += host::com::utf8FromUtf16(row.text) + ": " + recordKey(row.owner) + "\n";
  for (const PersonParagraph &paragraph : personParagraphs(document))
    listed += host::com::utf8FromUtf16(paragraph.text) + ": " +
              (paragraph.owner ? recordKey(paragraph.owner->image) : "") + "\n";
  return listed;
}

// Adds each of the person's paragraphs after its record's region in a first run's report, the
// last first, so that those after one region keep their order.
void addParagraphsAgain(const fs::path &path, const std::vector<PersonParagraph> &paragraphs) {
  auto opened = host::word::docx::openDocx(path);
  Document &document = *opened.document;
  for (auto paragraph = paragraphs.rbegin(); paragraph != paragraphs.rend(); ++paragraph)
    for (const ParagraphRegionEnd &end : paragraphRegionEnds(document))
      if (paragraph->owner && end.anchor == paragraph->owner->anchor) {
        addParagraph(document, end.after, paragraph->text);
        break;
      }
  host::word::docx::saveDocx(document, opened.package, path);
}

// Whether an ENDREP stands without its REPEAT: a table deleted whole takes the rows of the
// REPEAT's own region that Kivo keeps hidden in it, all but the last of a region of two rows.
bool repeatLost(const Document &document) {
  std::map<std::u16string, int> open;
  for (std::size_t index = 1; index <= document.commentCount(); ++index) {
    const host::word::Comment &comment = document.commentByIndex(index);
    const std::u16string initials(comment.initials);
    if (initials == u"REPEAT")
      ++open[document.commentText(comment)];
    else if (initials == u"ENDREP" && open[document.commentText(comment)]-- == 0)
      return true;
  }
  return false;
}

// Makes the person's edit of the report. A table of one-row regions deleted leaves the REPEAT's
// own region, which Kivo keeps hidden after it, so that the next run makes the table again.
void makeEdit(Document &document, const PersonEdit &edit, std::vector<std::u16string> &reviews,
              std::vector<TypedWord> &typed, int &personTextsAdded, const RunData &next) {
  const auto addComment = [&] {
    const std::vector<TextRange> places = commentPlaces(document, edit.where);
    if (places.empty())
      return;
    reviews.push_back(u"review " + host::com::utf16FromUtf8(std::to_string(reviews.size() + 1)));
    document.addComment(places[edit.which % places.size()], reviews.back(), u"RV", u"Reviewer");
  };
  const auto deleteComment = [&] {
    std::vector<const host::word::Comment *> own;
    for (std::size_t index = 1; index <= document.commentCount(); ++index)
      if (std::u16string(document.commentByIndex(index).initials) == u"RV")
        own.push_back(&document.commentByIndex(index));
    if (!own.empty())
      document.deleteComment(*own[edit.which % own.size()]);
  };
  switch (edit.kind) {
  case PersonEdit::RowsDeleted:
  case PersonEdit::TableDeleted: {
    // A table whose heading the person deletes with it is not the template's table any more.
    auto rows = recordRows(document);
    if (edit.kind == PersonEdit::TableDeleted)
      std::erase_if(rows, [&](const auto &row) {
        return document.rawText(row.second).find(u"Head ") != std::u16string::npos;
      });
    if (!rows.empty()) {
      const auto &[region, table] = rows[edit.which % rows.size()];
      document.deleteRange(edit.kind == PersonEdit::RowsDeleted ? region : table);
    }
    break;
  }
  case PersonEdit::CommentAdded:
    addComment();
    break;
  case PersonEdit::CommentDeleted:
    deleteComment();
    break;
  case PersonEdit::CommentReplaced:
    deleteComment();
    addComment();
    break;
  case PersonEdit::ColumnHidden:
    setShownCellsHidden(document, true, edit.which);
    break;
  case PersonEdit::WordsTyped:
    typeWordAtEdge(document, edit, typed);
    break;
  case PersonEdit::RowAdded:
    addPersonRow(document, edit.which, ++personTextsAdded);
    break;
  case PersonEdit::ParagraphAdded:
    addPersonParagraph(document, edit.which, ++personTextsAdded, next);
    break;
  case PersonEdit::None:
    break;
  }
  // Words typed in rows or a table the person deleted went with them.
  const std::u16string text = document.rawText({0, document.length()});
  std::erase_if(
      typed, [&](const TypedWord &word) { return text.find(word.word) == std::u16string::npos; });
}

std::string describedEdit(const PersonEdit &edit) {
  static const char *const kinds[] = {"none",           "rows deleted",    "table deleted",
                                      "comment added",  "comment deleted", "comment replaced",
                                      "column hidden",  "words typed",     "row added",
                                      "paragraph added"};
  return std::string(kinds[edit.kind]) + " (where " + std::to_string(edit.where) + ", which " +
         std::to_string(edit.which) + ")";
}

// The template and the data of each run, for a failure's message.
std::string described(const std::string &spec, const std::vector<RunData> &sequence,
                      const std::vector<PersonEdit> &edits) {
  std::string text = "template: " + spec;
  for (std::size_t run = 0; run < sequence.size(); ++run)
    text += "\nrun " + std::to_string(run + 1) + ", after " + describedEdit(edits[run]) +
            ":\npeople.csv\n" + csvText(sequence[run].people).substr(19) + "lines.csv\n" +
            (sequence[run].lines ? csvText(*sequence[run].lines).substr(19) : "(none)\n");
  return text;
}

// Each case runs a few rounds from a seed of its own, so that ctest runs them apart and side by
// side: a round is a few dozen runs of the real program, and all of them in one process outlast
// ctest's timeout on a busy machine. More rounds are more seeds.
class InPlaceDifferential : public InPlaceRunsTest,
                            public testing::WithParamInterface<std::uint32_t> {
protected:
  // Writes each road's copy of the data.
  void writeRunData(const RunData &data) {
    for (const char *road : kRoads) {
      writeData(folderOf(road) + "/people.csv", csvText(data.people));
      writeData(folderOf(road) + "/lines.csv",
                data.lines ? std::optional(csvText(*data.lines)) : std::nullopt);
    }
  }
  static std::string folderOf(const std::string &road) { return road.empty() ? "copy" : road; }

  // Runs the sequence on both roads, up to the first run that differs from a fresh first run.
  void runsAsFirstRuns(const std::string &spec, const std::vector<RunData> &sequence,
                       const std::vector<PersonEdit> &edits) {
    const auto write = [&](const fs::path &path) { writeMergedTemplate(path, spec); };
    for (const char *road : kRoads) {
      fs::create_directories(folder_.path() / folderOf(road));
      write(folder_.path() / folderOf(road) / "plan.docx");
    }
    for (std::size_t run = 0; run < sequence.size(); ++run) {
      writeRunData(sequence[run]);
      // The same edit of each road's document, which the runs before left alike.
      for (const char *road : kRoads) {
        const fs::path document = folder_.path() / folderOf(road) / "plan.docx";
        std::vector<std::u16string> reviews = reviews_;
        int personTextsAdded = personTextsAdded_;
        auto opened = host::word::docx::openDocx(document);
        makeEdit(*opened.document, edits[run], reviews, typed_[road], personTextsAdded,
                 sequence[run]);
        columnHidden_ = columnHidden_ || edits[run].kind == PersonEdit::ColumnHidden;
        host::word::docx::saveDocx(*opened.document, opened.package, document);
        if (road == kRoads[std::size(kRoads) - 1]) {
          reviews_ = reviews;
          personTextsAdded_ = personTextsAdded;
        }
      }
      // The checks below read the person's rows and their owners from the first road's document:
      // both roads must hold the same ones, or a road is blamed for an edit it was not given.
      ASSERT_EQ(personTextsAndOwners(
                    *host::word::docx::openDocx(folder_.path() / "copy" / "plan.docx").document),
                personTextsAndOwners(
                    *host::word::docx::openDocx(folder_.path() / "refuse" / "plan.docx").document))
          << "run " << run + 1 << ": the roads' documents differ after the same edit";
      // A row the person added under the rows of a record that is gone now would go with them:
      // the run refuses, naming it, and changes nothing.
      const auto added =
          personRows(*host::word::docx::openDocx(folder_.path() / "copy" / "plan.docx").document);
      const auto orphaned = std::find_if(added.begin(), added.end(), [&](const PersonRow &row) {
        const std::string key = recordKey(row.owner);
        return !key.empty() &&
               std::none_of(sequence[run].people.begin(), sequence[run].people.end(),
                            [&](const auto &record) { return record.first == key; });
      });
      // So does a paragraph the person added after the region of a record that is gone.
      const auto copyParagraphs = personParagraphs(
          *host::word::docx::openDocx(folder_.path() / "copy" / "plan.docx").document);
      const bool paragraphOrphaned = std::any_of(
          copyParagraphs.begin(), copyParagraphs.end(), [&](const PersonParagraph &paragraph) {
            return paragraph.owner && !dataHolds(sequence[run], recordKey(paragraph.owner->image));
          });
      // Where the run must refuse, it does on both roads, in words that name the edit, and
      // changes nothing.
      const auto refusesOnBothRoads = [&](std::initializer_list<std::string_view> words) {
        for (const char *road : kRoads) {
          SCOPED_TRACE("run " + std::to_string(run + 1) + ", road \"" + road + "\"");
          const InPlaceRun kept =
              generateInPlace(folder_.path() / folderOf(road) / "plan.docx", road);
          EXPECT_EQ(kept.status, 1);
          EXPECT_TRUE(kept.unchanged);
          EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](std::string_view word) {
            return kept.err.find(word) != std::string::npos;
          })) << kept.err;
        }
      };
      if (orphaned != added.end() || paragraphOrphaned) {
        refusesOnBothRoads({"The row added under the row", "The paragraph added after the region"});
        return;
      }
      // A REPEAT the edit took away cannot write a record's region: the run refuses, naming it,
      // and changes nothing.
      if (repeatLost(*host::word::docx::openDocx(folder_.path() / "copy" / "plan.docx").document)) {
        refusesOnBothRoads({"has lost its REPEAT comment"});
        return;
      }
      for (const char *road : kRoads) {
        SCOPED_TRACE("run " + std::to_string(run + 1) + ", road \"" + road + "\"");
        const fs::path document = folder_.path() / folderOf(road) / "plan.docx";
        // Each road's records name its own data files.
        const auto paragraphs = personParagraphs(*host::word::docx::openDocx(document).document);
        InPlaceRun kept = generateInPlace(document, road);
        InPlaceRun first = firstRunOfFreshCopy(write, document, road);
        const fs::path fresh = document.parent_path() / "fresh.docx";
        if (!first.unchanged && (!typed_[road].empty() || !paragraphs.empty())) {
          typeWordsAgain(fresh, typed_[road]);
          addParagraphsAgain(fresh, paragraphs);
          first.shown = readInPlace(fresh).shown;
        }
        // Once a person hid a column, the runs are compared with its text shown: the rows a
        // later run adds are the template's, and show all their cells (a run that fails after
        // writing keeps them too).
        if (columnHidden_) {
          kept.shown = shownWithCellsRevealed(document);
          first.shown = shownWithCellsRevealed(fresh);
        }
        kept.shown = withoutPersonRows(kept.shown);
        // Each row the person added stays under the rows of its record.
        if (kept.status == 0) {
          const auto after = personRows(*host::word::docx::openDocx(document).document);
          for (const PersonRow &row : added) {
            const auto found = std::find_if(after.begin(), after.end(), [&](const PersonRow &now) {
              return now.text == row.text;
            });
            EXPECT_TRUE(found != after.end() && recordKey(found->owner) == recordKey(row.owner))
                << host::com::utf8FromUtf16(row.text) << " under "
                << host::com::utf8FromUtf16(row.owner);
          }
          // And each paragraph the person added after its record's region.
          const auto paragraphsAfter =
              personParagraphs(*host::word::docx::openDocx(document).document);
          for (const PersonParagraph &paragraph : paragraphs) {
            const auto found = std::find_if(
                paragraphsAfter.begin(), paragraphsAfter.end(),
                [&](const PersonParagraph &now) { return now.text == paragraph.text; });
            EXPECT_TRUE(found != paragraphsAfter.end() && found->owner && paragraph.owner &&
                        found->owner->anchor == paragraph.owner->anchor)
                << host::com::utf8FromUtf16(paragraph.text) << " after "
                << (paragraph.owner ? host::com::utf8FromUtf16(paragraph.owner->anchor) : "none");
          }
        }
        // A run that refuses before it writes leaves the document as it was; one that fails
        // after writing it (a file an OPEN names is missing) keeps what it wrote, as a first run
        // does.
        // A person's paragraph after the last record's region leaves the REPEAT's own hidden copy
        // a line of its own, whose mark a run hides or keeps as the records' line was: the empty
        // lines are not what this compares.
        if (!paragraphs.empty()) {
          kept.shown = withoutEmptyLines(kept.shown);
          first.shown = withoutEmptyLines(first.shown);
        }
        const bool same = kept.status == first.status &&
                          (first.status == 0 || kept.err == first.err) &&
                          (first.unchanged ? kept.unchanged : kept.shown == first.shown);
        if (!same) {
          ADD_FAILURE() << "in place: exit " << kept.status << "\n"
                        << kept.err << kept.shown << "\na fresh first run: exit " << first.status
                        << "\n"
                        << first.err << first.shown;
          return;
        }
      }
    }
  }

  static constexpr const char *kRoads[] = {"", "refuse"};
  // The reviewer's comments, as they were numbered.
  std::vector<std::u16string> reviews_;
  // A person hid a column of the report before this run or an earlier one.
  bool columnHidden_ = false;
  // The words the person typed in each road's document and has not deleted since, in the order
  // typed: a record's LINK names the road's data file.
  std::map<std::string, std::vector<TypedWord>> typed_;
  // The rows and paragraphs the person added, as they were numbered.
  int personTextsAdded_ = 0;
};

TEST_P(InPlaceDifferential, EveryRunOverChangedDataShowsWhatAFirstRunOverItShows) {
  InPlaceSequences random(kivo_fuzz::seed(GetParam()));
  const int rounds = kivo_fuzz::rounds(4);
  for (int round = 0; round < rounds; ++round) {
    const std::string spec = random.nextTemplate();
    const std::vector<RunData> sequence = random.nextSequence(4 + round % 2);
    const std::vector<PersonEdit> edits = random.nextEdits(static_cast<int>(sequence.size()));
    SCOPED_TRACE("round " + std::to_string(round) + "\n" + described(spec, sequence, edits));
    for (const char *road : kRoads)
      fs::remove_all(folder_.path() / folderOf(road));
    reviews_.clear();
    typed_.clear();
    columnHidden_ = false;
    personTextsAdded_ = 0;
    runsAsFirstRuns(spec, sequence, edits);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, InPlaceDifferential, testing::Values(112U, 113U, 114U, 115U, 124U),
                         [](const testing::TestParamInfo<std::uint32_t> &info) {
                           return "Seed" + std::to_string(info.param);
                         });

} // namespace
} // namespace kivo_test
