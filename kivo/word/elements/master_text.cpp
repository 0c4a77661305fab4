/*
 * Builds MASTER text by putting 'M' over the first character of the REPEAT text and, on a rewrite,
 * adding the old table-information tail.
 */
#include "kivo/word/elements/master_text.h"

#include "kivo/word/services/table_info_text.h"

KivoString masterTextOf(const KivoString &repeatText) {
  KivoString master = repeatText;
  // An empty text has no first character to overwrite.
  if (master.isEmpty()) {
    return KivoString("M");
  }
  master.charAt(0) = 'M';
  return master;
}

KivoString rewrittenMasterText(const KivoString &repeatText, const KivoString &presentText) {
  KivoString master = masterTextOf(repeatText);
  const int tail = tableInfoHead(presentText);
  if (tail < 0) {
    return master;
  }
  // The tail stays a field of its own for the REPEAT decoder.
  if (master.charAt(master.length() - 1) != ':') {
    master += ':';
  }
  KivoString kept = presentText;
  // tail is the index where the table information starts: with 5, the first five characters go and
  // the rest is kept.
  kept.deleteCount(0, tail);
  master += kept;
  return master;
}
