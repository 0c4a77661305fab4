#include "kivo/word/services/table_format.h"

#include "kivo/foundation/charset/locale.h"
#include "kivo/foundation/text_utilities.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/capi/word_api_tables.h"
#include "kivo/word/services/table_info_text.h"

#include <algorithm>

namespace {

constexpr const char *kGapText = ".15\"";

void appendField(KivoString &text, const KivoString &field) {
  text += field.str();
  text += ':';
}

// The length of the character that starts at the byte, in the process code page; UTF-8 texts
// are cut only between whole sequences.
int characterLength(const KivoString &text, int at) {
  unsigned char lead = static_cast<unsigned char>(text.charAt(at));
  if (currentCodeSet() == 2 && currentLocale() != nullptr) {
    return currentLocale()->charLength(lead);
  }
  if (lead >= 0xF0) {
    return 4;
  }
  if (lead >= 0xE0) {
    return 3;
  }
  return lead >= 0xC0 ? 2 : 1;
}

// As many whole characters of the field as fit the room, and the end.
void copyField(const KivoString &field, KivoTableFormatText &into) {
  into.fill('\0');
  int kept = 0;
  while (kept < field.length()) {
    int next = kept + characterLength(field, kept);
    if (next > kTableFormatTextRoom - 1 || next > field.length()) {
      break;
    }
    kept = next;
  }
  std::copy_n(field.c_str(), kept, into.begin());
}

short shortField(KivoString &rest) {
  KivoString field;
  cutAtFirst(rest, field, ':');
  return static_cast<short>(stringToInt(field));
}

} // namespace

KivoString buildTableInfo(KivoStatus &, int twoRows) {
  wordSelectTable();
  // A border whose line style Word leaves undefined keeps 0.
  short top = 0, left = 0, bottom = 0, right = 0, horizontal = 0, vertical = 0, colour = 0;
  readTableBorders(top, left, bottom, right, horizontal, vertical, colour);
  // The table record holds its cell count as a short; a Word table has at most 63 columns.
  short cells = static_cast<short>(getTableColumnCount());
  if (twoRows != 0) {
    cells = static_cast<short>(cells * 2);
  }

  KivoString info;
  appendField(info, kGapText);
  for (short value : {top, left, bottom, right, horizontal, vertical, colour, cells}) {
    appendField(info, shortToString(value));
  }
  collapseSelectionToStart();
  wordSelectCurrentCell();
  for (short cell = 0; cell < cells; ++cell) {
    char width[kTableFormatTextRoom + 1] = {};
    short value1 = 0, value2 = 0;
    wordGetCellFormat(width, value1, value2);
    appendField(info, width);
    appendField(info, shortToString(value1));
    appendField(info, shortToString(value2));
    wordMoveToNextCell();
  }
  return info;
}

KivoTableFormat parseTableInfo(const KivoString &text) {
  KivoTableFormat format;
  const int head = tableInfoHead(text);
  if (head < 0) {
    return format;
  }
  KivoString rest = text;
  rest.deleteFirst(head);
  KivoString field;
  cutAtFirst(rest, field, ':'); // "TABLEINFO"
  cutAtFirst(rest, field, ':'); // "A"
  format.flag = shortField(rest);
  cutAtFirst(rest, field, ':'); // the tag
  cutAtFirst(rest, field, ':');
  copyField(field, format.gap);
  for (short &width : format.borderWidths) {
    width = shortField(rest);
  }
  format.colour = shortField(rest);
  short announced = shortField(rest);
  format.cellCount = std::clamp<short>(announced, 0, kTableFormatMaxCells);
  for (short cell = 0; cell < format.cellCount; ++cell) {
    cutAtFirst(rest, field, ':');
    copyField(field, format.cells[cell].width);
    format.cells[cell].value1 = shortField(rest);
    format.cells[cell].value2 = shortField(rest);
  }
  return format;
}

void applyTableBorders(const KivoTableFormat &format) {
  const std::array<short, 6> &w = format.borderWidths;
  writeTableBorders(w[0], w[1], w[2], w[3], w[4], w[5], format.colour);
}
