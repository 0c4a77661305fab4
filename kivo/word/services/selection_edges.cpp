#include "kivo/word/services/selection_edges.h"

#include "kivo/word/services/selection_helpers.h"

#include <string>

int endWithoutTrailingBlanks(int start, int end) {
  if (end <= start)
    return end;
  const std::string text = getDocumentText(start, end).str();
  const std::size_t kept = text.find_last_not_of(" \t");
  if (kept == std::string::npos)
    return end;
  // Blanks are one byte and one character each.
  return end - static_cast<int>(text.size() - kept - 1);
}

bool isPastFinalMark(int position) {
  // Word cuts a range that reaches past the end: nothing follows the final mark.
  return position > 0 && getDocumentText(position - 1, position) == KivoString("\r") &&
         getDocumentText(position, position + 1).isEmpty();
}
