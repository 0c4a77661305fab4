#include "host/app/visible_text.h"

#include "host/com/bstr.h"
#include "host/word/model/word_chars.h"

#include <optional>

namespace host::app {

namespace {

// What a structural mark writes on a reader's lines: a line end for a paragraph mark (a hidden
// one too, as other word processors show it) and a row's end, a tab between a row's cells,
// nothing for the last cell's mark, which the row's end follows; null for any other character.
const char16_t *lineMark(const host::word::Document &model, const std::u16string &raw,
                         host::word::Position position, bool hidden) {
  using host::word::wch::CellMark;
  const auto rowEnd = [&](host::word::Position at) {
    const std::optional<host::word::CellLocation> cell = model.cellAt(at);
    return cell && cell->cell < 0;
  };
  const char16_t c = raw[static_cast<std::size_t>(position)];
  if (c == host::word::wch::ParagraphMark)
    return hidden ? u"\n" : nullptr;
  if (c != CellMark)
    return nullptr;
  if (rowEnd(position))
    return u"\n";
  const std::size_t next = static_cast<std::size_t>(position) + 1;
  return next < raw.size() && raw[next] == CellMark && rowEnd(position + 1) ? u"" : u"\t";
}

// The document's text as views show it, but with a line for every paragraph and every table
// row: a row's cells apart by a tab, and what follows a table on a line of its own.
std::u16string textWithEveryParagraph(const host::word::Document &model) {
  const host::word::Position length = model.length();
  const std::u16string raw = model.rawText({0, length});
  std::u16string text;
  host::word::Position from = 0;
  host::word::Position at = 0;
  for (const host::word::StyledRun &run : model.runs({0, length})) {
    const bool hidden = model.charFormat(run.style.charFormat).hidden;
    for (host::word::Position mark = at; mark < at + run.length; ++mark) {
      if (const char16_t *written = lineMark(model, raw, mark, hidden)) {
        text += model.viewText({from, mark}, host::word::ViewOptions{});
        text += written;
        from = mark + 1;
      }
    }
    at += run.length;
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
