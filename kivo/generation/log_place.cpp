#include "kivo/generation/log_place.h"

#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_numbers.h"
#include "kivo/generation/output_markup.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/text_facade.h"

#include "host/win32/shown_name.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Characters read on each side of a position: enough for the words a line shows, and a read
// that costs the same wherever the position is.
constexpr long kWindow = 80;
constexpr std::size_t kMostWords = 6;

bool isParagraphEnd(char c) { return c == '\r' || c == '\a'; }

// Blanks, tabs and the breaks of lines, columns and pages part words; the other characters below
// a blank are marks a person does not see (a comment's, a field's), which part nothing: quoted
// words are searched for as the person reads them.
bool partsWords(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\a' ||
         c == '\x0E';
}

std::vector<std::string> wordsOf(const std::string &text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < ' ' && !partsWords(c))
      continue;
    if (partsWords(c)) {
      if (!word.empty())
        words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty())
    words.push_back(word);
  return words;
}

std::string joined(const std::vector<std::string> &words) {
  std::string text;
  for (const std::string &word : words) {
    if (!text.empty())
      text += ' ';
    text += word;
  }
  return text;
}

} // namespace

KivoString placeWords(const KivoString &text, bool fromEnd, bool windowFull) {
  std::string piece = text.str();
  bool cutBefore = false;
  bool cutAfter = false;
  if (fromEnd) {
    const auto mark = std::find_if(piece.rbegin(), piece.rend(), isParagraphEnd);
    cutBefore = mark == piece.rend() && windowFull;
    piece.erase(piece.begin(), mark.base());
  } else {
    const auto mark = std::find_if(piece.begin(), piece.end(), isParagraphEnd);
    cutAfter = mark == piece.end() && windowFull;
    piece.erase(mark, piece.end());
  }
  std::vector<std::string> words = wordsOf(piece);
  // A word at the edge of a full window may be cut in two.
  if (cutBefore && !words.empty())
    words.erase(words.begin());
  if (cutAfter && !words.empty())
    words.pop_back();
  if (words.size() > kMostWords) {
    words.resize(kMostWords);
    cutAfter = true;
  }
  if (words.empty())
    return KivoString();
  std::string result = cutBefore ? "..." : "";
  result += joined(words);
  if (cutAfter)
    result += "...";
  return KivoString(result);
}

KivoString describeLogPlace(int position) {
  const KivoString documentName = getActiveDocumentFileName(0);
  if (documentName.isEmpty())
    return KivoString();
  const long at = std::max(position, 0);
  KivoString words = getDocumentRangeText(at, at + kWindow);
  const bool fullAfter = wordCharacterCount(words) >= kWindow;
  words = placeWords(words, false, fullAfter);
  if (words.isEmpty()) {
    const long from = std::max(0L, at - kWindow);
    words = placeWords(getDocumentRangeText(from, at), true, from > 0);
  }
  const KivoString number = intToString(static_cast<int>(getParagraphNumberAt(at)));
  KivoString place(" (");
  // The line goes to the log, and from there to the person's terminal.
  place += KivoString(host::win32::shownName(documentName.str()));
  place += ", ";
  place += words.isEmpty() ? loadString(kMsgLogPlaceParagraph, number)
                           : loadString(kMsgLogPlaceWords, number, words);
  place += ')';
  return place;
}
