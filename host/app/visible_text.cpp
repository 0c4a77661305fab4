#include "host/app/visible_text.h"

#include "host/com/bstr.h"
#include "host/word/model/word_chars.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace host::app {

namespace {

using host::word::Position;
using host::word::wch::CellMark;

// A character that ends a reader's line or cell, and what it writes there instead.
struct LineMark {
  Position at = 0;
  const char16_t *written = nullptr;
};

// A paragraph mark that is hidden (one after a command's comment alone) still ends its line, as
// other word processors show it; a visible one stays in the view's text. Only hidden runs are
// read.
std::vector<LineMark> hiddenParagraphMarks(const host::word::Document &model,
                                           std::u16string_view raw) {
  std::vector<LineMark> marks;
  Position at = 0;
  for (const host::word::StyledRun &run : model.runs({0, model.length()})) {
    if (model.charFormat(run.style.charFormat).hidden) {
      const std::u16string_view text =
          raw.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(run.length));
      for (std::size_t mark = text.find(host::word::wch::ParagraphMark);
           mark != std::u16string_view::npos;
           mark = text.find(host::word::wch::ParagraphMark, mark + 1))
        marks.push_back({at + static_cast<Position>(mark), u"\n"});
    }
    at += run.length;
  }
  return marks;
}

// What a table's mark writes: a tab after a cell, nothing after the last one, which the row's
// end follows, and a line end after the row.
const char16_t *tableMarkWritten(int cell, std::size_t cells) {
  if (cell < 0)
    return u"\n";
  return static_cast<std::size_t>(cell) + 1 == cells ? u"" : u"\t";
}

constexpr std::size_t kNoMark = std::u16string_view::npos;

std::size_t nextTableMark(std::u16string_view raw, std::size_t from) {
  return raw.find(CellMark, from);
}

// The `count` marks found after `at` when they are a row's own, its last at the row's end: none
// of the row's cells after `at` holds a table. Empty otherwise.
std::vector<std::size_t> ownMarksFollowing(std::u16string_view raw, std::size_t at,
                                           std::size_t count, Position rowEnd) {
  std::vector<std::size_t> found;
  for (std::size_t mark = at; found.size() < count;) {
    mark = nextTableMark(raw, mark + 1);
    if (mark == kNoMark)
      return {};
    found.push_back(mark);
  }
  if (static_cast<Position>(found.back()) != rowEnd)
    return {};
  return found;
}

// The marks of a table and of the tables in its cells, found in its text (`raw` ends with the
// table). Which cell a mark ends is looked up once a row, at the row's first mark found: the
// marks that follow up to the row's end are its later cells' and its end, unless a later cell
// holds a table; then the row's own marks are looked up to wait for the search, which finds the
// table's marks before them.
void addTableMarks(const host::word::Document &model, std::u16string_view raw, Position start,
                   std::vector<LineMark> &marks) {
  // The own marks of the rows whose later cells hold tables, the nearest last.
  std::vector<LineMark> waiting;
  for (std::size_t at = nextTableMark(raw, static_cast<std::size_t>(start)); at != kNoMark;
       at = nextTableMark(raw, at + 1)) {
    const Position position = static_cast<Position>(at);
    if (!waiting.empty() && waiting.back().at == position) {
      marks.push_back(waiting.back());
      waiting.pop_back();
      continue;
    }
    const std::optional<host::word::CellLocation> cell = model.cellAt(position);
    if (!cell)
      continue;
    const std::size_t cells = cell->table->row(cell->row).cellCount();
    marks.push_back({position, tableMarkWritten(cell->cell, cells)});
    if (cell->cell < 0)
      continue;
    const std::size_t first = static_cast<std::size_t>(cell->cell);
    const Position rowEnd = model.rowRange(*cell->table, cell->row).end - 1;
    const std::vector<std::size_t> own = ownMarksFollowing(raw, at, cells - first, rowEnd);
    for (std::size_t i = 0; i < own.size(); ++i)
      marks.push_back(
          {static_cast<Position>(own[i]),
           tableMarkWritten(i + 1 == own.size() ? -1 : static_cast<int>(first + 1 + i), cells)});
    if (!own.empty()) {
      at = own.back();
      continue;
    }
    waiting.push_back({rowEnd, u"\n"});
    for (std::size_t later = cells - 1; later > first; --later)
      waiting.push_back({model.cellRange(*cell->table, cell->row, later).end - 1,
                         tableMarkWritten(static_cast<int>(later), cells)});
  }
}

// The tables' marks, in story order; only the tables' text is searched.
std::vector<LineMark> tableMarks(const host::word::Document &model, std::u16string_view raw) {
  std::vector<LineMark> marks;
  for (const host::word::Table *table : model.tables()) {
    const host::word::TextRange range = model.tableRange(*table);
    addTableMarks(model, raw.substr(0, static_cast<std::size_t>(range.end)), range.start, marks);
  }
  return marks;
}

// The document's text as views show it, but with a line for every paragraph and every table
// row: a row's cells apart by a tab, and what follows a table on a line of its own.
std::u16string textWithEveryParagraph(const host::word::Document &model) {
  const Position length = model.length();
  const std::u16string raw = model.rawText({0, length});
  std::vector<LineMark> marks = hiddenParagraphMarks(model, raw);
  const std::vector<LineMark> tables = tableMarks(model, raw);
  const std::size_t hidden = marks.size();
  marks.insert(marks.end(), tables.begin(), tables.end());
  std::inplace_merge(marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(hidden),
                     marks.end(), [](const LineMark &a, const LineMark &b) { return a.at < b.at; });
  std::u16string text;
  Position from = 0;
  for (const LineMark &mark : marks) {
    text += model.viewText({from, mark.at}, host::word::ViewOptions{});
    text += mark.written;
    from = mark.at + 1;
  }
  return text + model.viewText({from, length}, host::word::ViewOptions{});
}

} // namespace

std::string visibleText(const host::word::Document &model) {
  const std::u16string text = textWithEveryParagraph(model);
  std::u16string shown;
  for (const char16_t c : text) {
    if (c == u'\r' || c == 11)
      shown += u'\n';
    else if (c == u'\t' || c == u'\n' || c >= 32)
      shown += c;
  }
  return host::com::utf8FromUtf16(shown);
}

} // namespace host::app
