// Templates written from a line of text in a test, as a person writes them in a word processor.
#pragma once

#include "host/com/bstr.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kivo_test {

// In the tables' cells, each backslash becomes a paragraph mark, and the paragraphs that start with
// "^" the rows of a table in the cell, cut into cells at the next "^"s.
inline void nestTablesInCells(host::word::Document &document) {
  using host::word::Position;
  for (Position at = document.length() - 1; at >= 0; --at)
    if (document.charAt(at) == u'\\' && document.cellAt(at)) {
      document.deleteRange({at, at + 1});
      document.insertText(at, std::u16string(1, host::word::wch::ParagraphMark));
    }
  const auto rowStartAt = [&](Position at) {
    return at > 0 && document.charAt(at) == u'^' &&
           (document.charAt(at - 1) == host::word::wch::ParagraphMark ||
            document.charAt(at - 1) == host::word::wch::CellMark) &&
           document.cellAt(at);
  };
  // The last inner table first, its rows gathered upwards from its last.
  for (Position at = document.length() - 1; at >= 0; --at) {
    if (!rowStartAt(at))
      continue;
    std::vector<Position> rows = {at};
    while (rowStartAt(document.paragraphBounds(rows.back() - 1).start))
      rows.push_back(document.paragraphBounds(rows.back() - 1).start);
    for (const Position row : rows)
      document.deleteRange({row, row + 1});
    // Each row's "^" before the last row's start went.
    const Position lastRow = rows.front() - static_cast<Position>(rows.size() - 1);
    document.convertTextToTable({rows.back(), lastRow + 1}, u'^');
    at = rows.back();
  }
}

// Writes a template from its text: "\n" ends a paragraph and "{{KEYWORD TEXT}}" puts a comment
// with those initials and that text at its place, as Word or LibreOffice keep a command. A
// paragraph that starts with "|" is a table row whose cells the next "|"s part; rows one after
// another make one table. In a cell, a backslash ends a paragraph of the cell, and the cell's
// paragraphs that start with "^" are the rows of a table in the cell, cut into cells at the next
// "^"s (a paragraph of the cell follows such a table).
inline void writeTemplate(const std::filesystem::path &path, const std::string &spec) {
  struct Mark {
    host::word::Position at;
    std::u16string initials, text;
  };
  std::u16string text;
  std::vector<Mark> marks;
  // Each table's first and last row's starts.
  std::vector<std::pair<host::word::Position, host::word::Position>> tables;
  bool inTable = false;
  for (std::size_t at = 0; at < spec.size();) {
    if ((at == 0 || spec[at - 1] == '\n') && spec.compare(at, 1, "|") == 0) {
      const auto row = static_cast<host::word::Position>(text.size());
      if (inTable)
        tables.back().second = row;
      else
        tables.emplace_back(row, row);
      inTable = true;
      ++at;
      continue;
    }
    if (at == 0 || spec[at - 1] == '\n')
      inTable = false;
    if (spec.compare(at, 2, "{{") == 0) {
      const std::size_t end = spec.find("}}", at);
      const std::string mark = spec.substr(at + 2, end - at - 2);
      const std::size_t blank = mark.find(' ');
      marks.push_back({static_cast<host::word::Position>(text.size()),
                       host::com::utf16FromUtf8(mark.substr(0, blank)),
                       host::com::utf16FromUtf8(mark.substr(blank + 1))});
      at = end + 2;
      continue;
    }
    // A piece ends at its paragraph's end, where a table row may start.
    const std::size_t lineEnd = spec.find('\n', at);
    const std::size_t next = std::min(
        {spec.find("{{", at), lineEnd == std::string::npos ? lineEnd : lineEnd + 1, spec.size()});
    std::u16string piece = host::com::utf16FromUtf8(spec.substr(at, next - at));
    for (char16_t &c : piece)
      if (c == u'\n')
        c = host::word::wch::ParagraphMark;
    text += piece;
    at = next;
  }
  // The document's own last paragraph mark ends the last paragraph.
  if (!text.empty() && text.back() == host::word::wch::ParagraphMark)
    text.pop_back();
  host::word::Document document;
  document.insertText(0, text);
  // Each mark is a character of the story: the last first, so that the earlier places hold.
  for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark)
    document.addComment({mark->at, mark->at}, mark->text, mark->initials);
  // A row starts after the marks before it; the last table first, as a table is longer than
  // its text.
  const auto placed = [&](host::word::Position at) {
    return at + static_cast<host::word::Position>(std::count_if(
                    marks.begin(), marks.end(), [&](const Mark &mark) { return mark.at < at; }));
  };
  for (auto table = tables.rbegin(); table != tables.rend(); ++table)
    document.convertTextToTable({placed(table->first), placed(table->second) + 1}, u'|');
  nestTablesInCells(document);
  auto package = host::word::docx::newDocxPackage();
  host::word::docx::saveDocx(document, package, path);
}

// The mark of a cell that a template's text merges with the cell above it.
inline constexpr char kMergedUp = '~';

// Each cell of the document's tables whose text starts with the mark loses it and is merged with
// the cell above, which starts the merge unless it continues one itself.
inline void mergeMarkedCells(const std::filesystem::path &path) {
  auto opened = host::word::docx::openDocx(path);
  host::word::Document &document = *opened.document;
  const std::vector<host::word::Table *> tables = document.tables();
  // The last cell first, so that the places of those before it hold.
  for (auto table = tables.rbegin(); table != tables.rend(); ++table)
    for (std::size_t row = (*table)->rowCount(); row-- > 1;)
      for (std::size_t cell = (*table)->row(row).cellCount(); cell-- > 0;) {
        const host::word::Position start = document.cellRange(**table, row, cell).start;
        if (document.charAt(start) != static_cast<char16_t>(kMergedUp))
          continue;
        document.deleteRange({start, start + 1});
        (*table)->row(row).cell(cell).editProperties().keptXml = "<w:vMerge/>";
        std::string &above = (*table)->row(row - 1).cell(cell).editProperties().keptXml;
        if (above.find("<w:vMerge") == std::string::npos)
          above = "<w:vMerge w:val=\"restart\"/>";
      }
  host::word::docx::saveDocx(document, opened.package, path);
}

// Writes the template of the text, its cells that start with the mark merged with those above.
inline void writeMergedTemplate(const std::filesystem::path &path, const std::string &spec) {
  writeTemplate(path, spec);
  mergeMarkedCells(path);
}

// An OPEN of a comma-separated file named like the file.
inline std::string openFile(const std::string &name, const std::string &file) {
  return "{{OPEN C:" + name + ":FileSys:File:Filename=" + file + "}}";
}

// A REPEAT over the records of the opened file, its MASTER, and a DISPLAY of a field.
struct Records {
  std::string repeat, master;
  explicit Records(const std::string &name, const std::string &source, const std::string &tail = "")
      : repeat("R:" + name + ":FileSys:FileRecord:" + source + ":FileSys:File:N=Records:" + tail),
        master("M" + repeat.substr(1)) {}
  std::string start() const { return "{{MASTER " + master + "}}{{REPEAT " + repeat + "}}"; }
  std::string end() const { return "{{ENDREP " + repeat + "}}{{ENDMAST " + master + "}}"; }
  std::string field(int number, const std::string &shown = "X") const {
    const std::string display = "F:" + repeat.substr(2, repeat.find(':', 2) - 2) +
                                ":FileSys:FileRecord::Field0" + std::to_string(number) + ":SAAA:";
    return "{{DISPLAY " + display + "}}" + shown + "{{ENDDISP " + display + "}}";
  }
};

} // namespace kivo_test
