// What a document shows a reader, with its tables' shape, as one string a test compares whole:
// hidden text is left out, and so is a table row whose text is all hidden; rows, cells and the
// cells merged with the one above keep their place.
#pragma once

#include "host/com/bstr.h"
#include "host/word/model/document.h"
#include "host/word/model/word_chars.h"

#include <string>
#include <vector>

namespace kivo_test {

// Shown paragraphs end in "\n" outside tables and are parted by " / " in a cell; a tab shows as
// "\t" and a line break as "\v" (both as the two letters); a row is "|" and each cell's text and
// "|", a cell merged with the one above starting with "^"; a table in a cell is "{" and its rows
// parted by ";" and "}". Tables follow each other on lines of their own, an empty line between.
class ShownLayout {
public:
  explicit ShownLayout(const host::word::Document &document)
      : document_(document), hidden_(static_cast<std::size_t>(document.length()), false) {
    host::word::Position at = 0;
    for (const host::word::StyledRun &run : document.runs({0, document.length()})) {
      const bool hidden = document.charFormat(run.style.charFormat).hidden;
      for (host::word::Position i = 0; i < run.length; ++i)
        hidden_[static_cast<std::size_t>(at + i)] = hidden;
      at += run.length;
    }
  }

  std::string text() const { return flow({0, document_.length()}, document_.tables(), true); }

private:
  bool shown(host::word::Position at) const { return !hidden_[static_cast<std::size_t>(at)]; }

  std::string letters(host::word::TextRange range, bool top) const {
    std::u16string out;
    const std::u16string raw = document_.rawText(range);
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const char16_t c = raw[i];
      if (!shown(range.start + static_cast<host::word::Position>(i)))
        continue;
      if (c == host::word::wch::ParagraphMark)
        out += top ? u"\n" : u" / ";
      else if (c == host::word::wch::Tab)
        out += u"\\t";
      else if (c == host::word::wch::LineBreak)
        out += u"\\v";
      else if (c >= u' ')
        out += c;
    }
    return host::com::utf8FromUtf16(out);
  }

  std::string flow(host::word::TextRange range, const std::vector<host::word::Table *> &tables,
                   bool top) const {
    std::string out;
    host::word::Position at = range.start;
    for (const host::word::Table *table : tables) {
      const host::word::TextRange bounds = document_.tableRange(*table);
      if (bounds.start < range.start || bounds.end > range.end)
        continue;
      out += letters({at, bounds.start}, top);
      const std::string shownRows = rows(*table, top);
      if (!shownRows.empty())
        out += top ? "\n" + shownRows : shownRows + " / ";
      at = bounds.end;
    }
    return out + letters({at, range.end}, top);
  }

  std::string rows(const host::word::Table &table, bool top) const {
    std::string out;
    const std::vector<host::word::Table *> inner = document_.nestedTables(table);
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
      const host::word::TextRange row = document_.rowRange(table, r);
      const std::u16string raw = document_.rawText(row);
      bool anyShown = false;
      for (std::size_t i = 0; i < raw.size() && !anyShown; ++i)
        anyShown = raw[i] != host::word::wch::CommentMark &&
                   shown(row.start + static_cast<host::word::Position>(i));
      if (!anyShown)
        continue;
      out += top ? "|" : (out.empty() ? "{|" : ";|");
      for (std::size_t c = 0; c < table.row(r).cellCount(); ++c) {
        const host::word::TextRange cell = document_.cellRange(table, r, c);
        const std::string &kept = table.row(r).cell(c).properties().keptXml;
        const bool continued = kept.find("<w:vMerge/>") != std::string::npos ||
                               kept.find("w:val=\"continue\"") != std::string::npos;
        out += (continued ? "^" : "") + flow({cell.start, cell.end - 1}, inner, false) + "|";
      }
      out += top ? "\n" : "";
    }
    return top || out.empty() ? out : out + "}";
  }

  const host::word::Document &document_;
  std::vector<bool> hidden_;
};

} // namespace kivo_test
