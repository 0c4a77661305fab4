#include "host/word/editing/find_replace.h"

#include "host/word/editing/tracked_edits.h"

#include <algorithm>

namespace host::word {

std::u16string decodeCaretCodes(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'^' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    switch (text[i + 1]) {
    case u'l':
      out += wch::LineBreak;
      break;
    case u'p':
      out += wch::ParagraphMark;
      break;
    case u't':
      out += wch::Tab;
      break;
    case u'^':
      out += u'^';
      break;
    default:
      out += u'^';
      continue;
    }
    ++i;
  }
  return out;
}

namespace {

char16_t folded(char16_t c, bool matchCase) {
  return !matchCase && c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

} // namespace

int replaceAll(Document &document, const EditingSession &session, TextRange scope,
               std::u16string_view find, std::u16string_view replacement, bool matchCase) {
  std::u16string pattern = decodeCaretCodes(find);
  std::u16string with = decodeCaretCodes(replacement);
  if (pattern.empty())
    return 0;
  scope.end = std::min(scope.end, document.length());
  std::u16string text = document.rawText(scope);
  std::vector<Position> hits;
  for (std::size_t i = 0; i + pattern.size() <= text.size();) {
    bool same = true;
    for (std::size_t k = 0; same && k < pattern.size(); ++k)
      same = folded(text[i + k], matchCase) == folded(pattern[k], matchCase);
    if (same) {
      hits.push_back(scope.start + static_cast<Position>(i));
      i += pattern.size();
    } else {
      ++i;
    }
  }
  // From the back, so that earlier hits keep their positions.
  auto length = static_cast<Position>(pattern.size());
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    Position at = *it;
    CharFormat format = document.charFormatAt(at);
    if (!document.trackRevisions && !with.empty()) {
      // The new text goes in before the old goes out: what stood right after the old text, such
      // as a comment's empty scope at its mark, stays after the new, as Word keeps it.
      const Position inserted = insertTracked(document, session, at, with, format).end;
      deleteTracked(document, session, {inserted, inserted + length});
      continue;
    }
    Position insertAt = deleteTracked(document, session, {at, at + length}).end;
    if (!with.empty())
      insertTracked(document, session, insertAt, with, format);
  }
  return static_cast<int>(hits.size());
}

} // namespace host::word
