// What a document shows a reader, with its tables' shape, as one string a test compares whole:
// hidden text is left out, and so is a table row whose text is all hidden; rows, cells and the
// cells merged with the one above keep their place.
#pragma once

#include "host/app/table_layout.h"
#include "host/com/bstr.h"
#include "host/word/model/word_chars.h"

#include <string>
#include <vector>

namespace kivo_test {

// As the table layout has it, with a tab shown as "\t" and a line break as "\v" (both as the two
// letters), a cell merged with the one above starting with "^", and an empty line before each
// table outside cells, so that tables that follow each other show as such.
class ShownLayout : public TableLayout {
public:
  explicit ShownLayout(const host::word::Document &document)
      : TableLayout(document), hidden_(static_cast<std::size_t>(document.length()), false) {
    host::word::Position at = 0;
    for (const host::word::StyledRun &run : document.runs({0, document.length()})) {
      const bool hidden = document.charFormat(run.style.charFormat).hidden;
      for (host::word::Position i = 0; i < run.length; ++i)
        hidden_[static_cast<std::size_t>(at + i)] = hidden;
      at += run.length;
    }
  }

protected:
  std::string letters(host::word::TextRange range, bool top) const override {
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

  bool rowShown(const host::word::Table &table, std::size_t r) const override {
    const host::word::TextRange row = document_.rowRange(table, r);
    const std::u16string raw = document_.rawText(row);
    for (std::size_t i = 0; i < raw.size(); ++i)
      if (raw[i] != host::word::wch::CommentMark &&
          shown(row.start + static_cast<host::word::Position>(i)))
        return true;
    return false;
  }

  std::string cellPrefix(const host::word::Table &table, std::size_t r,
                         std::size_t c) const override {
    const std::string &kept = table.row(r).cell(c).properties().keptXml;
    const bool continued = kept.find("<w:vMerge/>") != std::string::npos ||
                           kept.find("w:val=\"continue\"") != std::string::npos;
    return continued ? "^" : "";
  }

  std::string tableOpening() const override { return "\n"; }

  bool shown(host::word::Position at) const { return !hidden_[static_cast<std::size_t>(at)]; }

private:
  std::vector<bool> hidden_;
};

} // namespace kivo_test
