#include "kivo/word/services/table_conversions.h"

#include "kivo/foundation/settings_lookup.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/capi/word_api_tables.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/table_format.h"
#include "kivo/word/services/table_info_text.h"

namespace {

// The generator's table command separates cells by a backquote unless the setting names
// another character; the conversions here must agree with it.
KivoString fieldSeparator() {
  KivoString setting = lookupSetting("FieldSeparatorChar");
  return KivoString(setting.isEmpty() ? '`' : setting.charAt(0));
}

// Both marker comments get the text; a position without a marker comment is left alone.
void writeMarkerTexts(int startPos, int endPos, const KivoString &text) {
  for (int position : {startPos, endPos}) {
    KivoStatus status;
    setCursor(status, position);
    KivoWordMarker marker = commentMarkAtSelection(status);
    if (status.isOk()) {
      marker.setAnnotationText(status, text);
    }
  }
  KivoStatus status;
  setCursor(status, endPos);
}

} // namespace

void recordTableInfo(int startPos, int endPos, KivoString text, const KivoString &tag) {
  KivoStatus status;
  setCursor(status, startPos);
  wordMoveLinesDown(1, 0);
  // The flag is the character before the head's final ':'.
  int twoRows = text.length() >= 2 && text.charAt(text.length() - 2) == '1' ? 1 : 0;
  text += tag.str();
  text += ':';
  text += buildTableInfo(status, twoRows).str();
  writeMarkerTexts(startPos, endPos, text);
}

void replaceMarkerText(int startPos, int endPos, const KivoString &oldPart,
                       const KivoString &newPart, KivoString text) {
  int at = text.find(oldPart.str());
  if (at < 0) {
    return;
  }
  text.deleteCount(at, oldPart.length());
  text.insertAt(newPart.str(), at);
  writeMarkerTexts(startPos, endPos, text);
}

long convertTableToText(int startPos, int endPos, const KivoString &text) {
  KivoString separator = fieldSeparator();
  recordTableInfo(startPos, endPos, text, tableTag());
  // From the END mark after the table, two characters left is the table's last cell.
  moveLeftChars(2, 0);
  wordSelectTable();
  const long rows = getTableRowCount();
  wordTableToTextWithSeparator(separator);
  moveRightChars(2, 0);
  return rows;
}

void convertTableRowToText(int startPos, int endPos, const KivoString &text) {
  KivoString separator = fieldSeparator();
  recordTableInfo(startPos, endPos, text, rowTag());
  moveLeftChars(2, 0);
  wordSelectTableRow();
  wordTableToTextWithSeparator(separator);
  moveRightChars(2, 0);
}

void convertTableRowsToText(int start, int end) {
  KivoString separator = fieldSeparator();
  KivoStatus status;
  setCursor(status, start);
  int converted = 0;
  // Each converted row takes one character out before end, so the bound moves with them; a
  // table just after the range must not be taken for one inside it.
  while (goToTarget("t+") && selectionStart() < end - converted) {
    wordSelectTable();
    converted += getTableRowCount();
    wordTableToTextWithSeparator(separator);
  }
  setCursor(status, end - converted);
}

void convertTextToTable(const KivoString &text) {
  wordTextToTableWithSeparator(fieldSeparator());
  // Without a tail there are no borders to give back; zero widths would be refused.
  if (hasTableInfoMarker(text)) {
    applyTableBorders(parseTableInfo(text));
  }
}
