/*
 * Locates the table record in a command's text: tableInfoHead tries each "TABLEINFO" that starts a
 * field and asks tableInfoFlagStart where its flag would be.
 */
#include "kivo/command/table_record_head.h"

namespace {

constexpr const char *kTag = "TABLEINFO";
constexpr int kTagLength = 9; // the length of "TABLEINFO"

} // namespace

int tableInfoFlagStart(const KivoString &text, int head) {
  if (head + kTagLength >= text.length() || text.charAt(head + kTagLength) != ':') {
    return -1;
  }
  // In "TABLEINFO:Orders:1" with head 0, the search starts at 10, finds the ':' at 16 and gives 17
  // as the flag's start.
  const int fieldEnd = text.find(':', head + kTagLength + 1);
  return fieldEnd < 0 ? -1 : fieldEnd + 1;
}

int tableInfoHead(const KivoString &text) {
  int lastField = -1;
  int lastRecord = -1;
  for (int at = text.find(kTag); at >= 0; at = text.find(kTag, at + 1)) {
    // A field of its own: at the text's start (the record alone) or after a ':'.
    if (at > 0 && text.charAt(at - 1) != ':') {
      continue;
    }
    lastField = at;
    const int flag = tableInfoFlagStart(text, at);
    // The digit has to fill its field, so "12" is no flag.
    const bool digit = flag > 0 && flag < text.length() && text.charAt(flag) >= '0' &&
                       text.charAt(flag) <= '9' &&
                       (flag + 1 == text.length() || text.charAt(flag + 1) == ':');
    if (digit) {
      lastRecord = at;
    }
  }
  return lastRecord >= 0 ? lastRecord : lastField;
}
