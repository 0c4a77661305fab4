// Text as the views show it. Positions never depend on the view; only the text read does.
#include "host/word/model/document.h"

#include <algorithm>

namespace host::word {

namespace {

// The marks a view shows otherwise than as they stand (of fields and cells) all lie below it.
constexpr char16_t kFirstPrintable = 0x20;

} // namespace

std::u16string Document::viewText(TextRange range, ViewOptions view, StoryKind kind) const {
  std::u16string raw = rawText(range, kind);
  Position start = range.start;
  // Left empty when nothing of the range is hidden, as in most views.
  std::vector<bool> hidden;
  if (!view.showHidden) {
    Position at = 0;
    for (const StyledRun &run :
         story(kind).text.runs(start, start + static_cast<Position>(raw.size()))) {
      if (charFormats_[run.style.charFormat].hidden) {
        hidden.resize(raw.size(), false);
        std::fill(hidden.begin() + at, hidden.begin() + at + run.length, true);
      }
      at += run.length;
    }
  }
  bool fields = kind == StoryKind::Main;
  auto fieldOf = [&](const AnchorTree &list, CharClass k, Position p) {
    return static_cast<Field *>(AnchorTree::payload(list.at(main_.text.countBefore(k, p))));
  };

  std::u16string out;
  out.reserve(raw.size());
  // Characters a view shows as they stand go over in stretches; only the marks of fields and
  // cells, and hidden text, are looked at one by one.
  std::size_t stretch = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char16_t c = raw[i];
    if (c >= kFirstPrintable && (hidden.empty() || !hidden[i]))
      continue;
    out.append(raw, stretch, i - stretch);
    stretch = i + 1;
    Position p = start + static_cast<Position>(i);
    Position skipTo = -1; // a position whose character comes next
    if (fields && c == wch::FieldBegin && !view.showFieldCodes) {
      FieldBounds b = fieldBounds(*fieldOf(fieldBegins_, CharClass::FieldBegin, p));
      skipTo = b.separator >= 0 ? b.separator + 1 : b.end + 1;
    } else if (fields && c == wch::FieldSeparator) {
      FieldBounds b = fieldBounds(*fieldOf(fieldSeparators_, CharClass::FieldSeparator, p));
      skipTo = view.showFieldCodes ? b.end : b.separator + 1;
    } else if (fields && c == wch::FieldEnd && !view.showFieldCodes) {
      continue;
    }
    if (skipTo >= 0) {
      i = static_cast<std::size_t>(std::max<Position>(skipTo - start, 0)) - 1;
      stretch = std::min(i + 1, raw.size());
      continue;
    }
    if (!hidden.empty() && hidden[i])
      continue;
    if (c == wch::CellMark)
      out += u"\r\a";
    else
      out += c;
  }
  out.append(raw, stretch, raw.size() - stretch);
  return out;
}

} // namespace host::word
