/*
 * Finds a line's start by reading ever longer pieces back from a position.
 */
#include "kivo/generation/table_text_edits.h"

#include "kivo/word/capi/word_api_selection.h"

#include <algorithm>

std::string lineBefore(int position) {
  std::string line;
  int lineStart = position;
  for (int piece = 64; lineStart > 0 && line.find_first_of("\r\a") == std::string::npos;
       piece *= 2) {
    lineStart = std::max(0, position - piece);
    line = wordGetRawText(lineStart, position).str();
  }
  // With no mark found, npos + 1 wraps to 0, keeping all the text.
  return line.substr(line.find_last_of("\r\a") + 1);
}
