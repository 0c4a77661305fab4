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

// Writes a template from its text: "\n" ends a paragraph and "{{KEYWORD TEXT}}" puts a comment
// with those initials and that text at its place, as Word or LibreOffice keep a command. A
// paragraph that starts with "|" is a table row whose cells the next "|"s part; rows one after
// another make one table.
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
    const std::size_t next =
        std::min({spec.find("{{", at), lineEnd == std::string::npos ? lineEnd : lineEnd + 1,
                  spec.size()});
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
  auto package = host::word::docx::newDocxPackage();
  host::word::docx::saveDocx(document, package, path);
}

} // namespace kivo_test
