/*
 * Words the warnings about a file's fields and writes them to standard error. Both warnings first
 * ask isFirstFieldNoticeOf, so whichever comes first for a file silences the other for the rest of
 * the run; a caller that asks it directly uses up the same notice.
 */
#include "kivo/domain/filesys/delimited_warnings.h"

#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/held_file_stamps.h"

#include <iostream>
#include <string>

namespace {

KivoString fieldCountText(int count) {
  if (count == 0)
    return KivoString("no field");
  return KivoString(std::to_string(count) + (count == 1 ? " field" : " fields"));
}

} // namespace

bool isFirstFieldNoticeOf(const KivoString &fileName) {
  return isFirstNoticeOfRun("fields of " + fileName.str());
}

KivoString writtenDelimiter(char delimiter) {
  return delimiter == '\t' ? KivoString("\\t") : KivoString(delimiter);
}

void warnFieldBeyondRecord(const KivoString &fileName, char delimiter, int fieldCount, int index) {
  if (!isFirstFieldNoticeOf(fileName))
    return;
  // A blank between quotes is easily overlooked, so it is named in words.
  const KivoString splitAt = delimiter == ' '
                                 ? KivoString("blanks")
                                 : KivoString("\"" + writtenDelimiter(delimiter).str() + "\"");
  // Counted from 1 and padded to two digits: index 4 becomes Field05 and index 11 becomes Field12.
  const std::string number = std::to_string(index + 1);
  const KivoString field("Field" + std::string(number.size() < 2 ? "0" : "") + number);
  KivoString told = loadString(kMsgFieldBeyondRecord, fileName, splitAt);
  told += ' ';
  told += loadString(kMsgFieldBeyondRecordFix, fieldCountText(fieldCount), field);
  std::cerr << "*** Warning: " << told.str() << std::endl;
}

void warnKeyFieldBeyondRecord(const KivoString &fileName, const std::vector<int> &keyFields,
                              int fieldCount) {
  if (!isFirstFieldNoticeOf(fileName))
    return;
  std::string line = "#KEY_FIELDS";
  // The list counts from 0 and the header line from 1, so {0, 2} is shown as "#KEY_FIELDS 1 3".
  for (const int field : keyFields)
    line += " " + std::to_string(field + 1);
  KivoString told = loadString(kMsgKeyFieldBeyondRecord, fileName, KivoString(line));
  told += ' ';
  told += loadString(kMsgKeyFieldBeyondRecordFix, fieldCountText(fieldCount));
  std::cerr << "*** Warning: " << told.str() << std::endl;
}
