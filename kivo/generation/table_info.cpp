#include "kivo/generation/table_info.h"

#include "kivo/foundation/text_numbers.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/services/table_info_text.h"

#include <string>
#include <string_view>

namespace {

constexpr const char *kWidthText = ".15\"";
constexpr int kReservedFields = 8;
// The first reserved field holds the escapes' mark, the second the merges of the cells kept as
// text, the third the count of heading rows, the fourth and fifth the codes of the field
// separator and the soft-return alias the text was written with. Before them: the tag, "A", the
// flag, the kind word, the width text, two rows of six borders and a colour, the constant and the
// border pair.
constexpr int kEscapesField = 22;
constexpr int kMergesField = 23;
constexpr int kSeparatorField = 25;
constexpr int kAliasField = 26;
// Word's cell width texts are at most this long.
constexpr std::size_t kCellTextRoom = 10;

void append(std::string &text, std::string_view field) {
  text += field;
  text += ':';
}

void append(std::string &text, int value) { append(text, std::to_string(value)); }

void appendBorders(std::string &text, const WordBorderStyles &styles, short colour) {
  for (short style : styles) {
    append(text, style);
  }
  append(text, colour);
}

// Cuts the next ':'-closed field off the text; false when none is left.
class FieldReader {
public:
  explicit FieldReader(std::string_view text) : rest_(text) {}

  bool next(std::string_view &field) {
    if (rest_.empty()) {
      return false;
    }
    const std::size_t colon = rest_.find(':');
    field = rest_.substr(0, colon);
    rest_ = colon == std::string_view::npos ? std::string_view() : rest_.substr(colon + 1);
    return true;
  }

  std::string_view text() {
    std::string_view field;
    ok_ = next(field) && ok_;
    return field;
  }

  short number() {
    const std::string_view field = text();
    return static_cast<short>(stringToInt(KivoString(field)));
  }

  [[nodiscard]] bool complete() const { return ok_; }

private:
  std::string_view rest_;
  bool ok_ = true;
};

void readBorders(FieldReader &reader, WordBorderStyles &styles, short &colour) {
  for (short &style : styles) {
    style = reader.number();
  }
  colour = reader.number();
}

// Writes the value into the record's field at the index from "TABLEINFO" on; false, and the text
// as it was, when the record stops before that field.
bool replaceRecordField(KivoString &text, int index, std::string_view value) {
  const int head = tableInfoHead(text);
  std::size_t at = head < 0 ? std::string::npos : static_cast<std::size_t>(head);
  for (int field = 0; field < index && at != std::string::npos; ++field) {
    at = text.str().find(':', at);
    at = at == std::string::npos ? at : at + 1;
  }
  const std::size_t end = at == std::string::npos ? at : text.str().find(':', at);
  if (end == std::string::npos) {
    return false;
  }
  std::string replaced = text.str();
  replaced.replace(at, end - at, value);
  text = KivoString(std::move(replaced));
  return true;
}

// The heading rows the table at the insertion point starts with.
short leadingHeadingRows() {
  wordSelectTable();
  const long tableEnd = getSelectionEnd();
  collapseSelectionToStart();
  short rows = 0;
  for (long rowStart = getSelectionStart(); rowStart < tableEnd; ++rows) {
    setSelectionRange(rowStart, rowStart);
    wordSelectTableRow();
    if (wordGetTableHeadings() == 0 || getSelectionEnd() <= rowStart) {
      break;
    }
    rowStart = getSelectionEnd();
  }
  return rows;
}

} // namespace

KivoString tableInfoFields(const KivoTableInfo &info) {
  std::string text;
  append(text, info.kindWord.str());
  append(text, kWidthText);
  appendBorders(text, info.firstRow, info.firstRowColour);
  appendBorders(text, info.secondRow, info.secondRowColour);
  append(text, 1);
  append(text, info.firstCellBorder);
  append(text, info.secondCellBorder);
  append(text, info.literalsEscaped ? 1 : 0);
  append(text, 0);
  append(text, info.headingRows);
  append(text, static_cast<unsigned char>(info.separator));
  append(text, static_cast<unsigned char>(info.softReturnAlias));
  for (int reserved = 5; reserved < kReservedFields; ++reserved) {
    append(text, 0);
  }
  append(text, static_cast<int>(info.cells.size()));
  for (const KivoTableCellRecord &cell : info.cells) {
    append(text, cell.width.str());
    append(text, cell.value1);
    append(text, cell.value2);
  }
  return KivoString(std::move(text));
}

bool markLiteralsEscaped(KivoString &text) { return replaceRecordField(text, kEscapesField, "1"); }

void recordTextMarks(KivoString &text, char separator, char softReturnAlias) {
  replaceRecordField(text, kSeparatorField, std::to_string(static_cast<unsigned char>(separator)));
  replaceRecordField(text, kAliasField,
                     std::to_string(static_cast<unsigned char>(softReturnAlias)));
}

void recordKeptMerges(KivoString &text, const KivoString &merges) {
  std::string digits = merges.str();
  digits.erase(digits.find_last_not_of('0') + 1);
  replaceRecordField(text, kMergesField, digits.empty() ? "0" : digits);
}

KivoTableInfo parseTableInfoText(const KivoString &text, bool &wellFormed) {
  KivoTableInfo info;
  const int head = tableInfoHead(text);
  wellFormed = head >= 0;
  if (!wellFormed) {
    return info;
  }
  FieldReader reader(std::string_view(text.str()).substr(static_cast<std::size_t>(head)));
  reader.text(); // the tag
  reader.text(); // the field the commands write as "A"
  info.flag = reader.number();
  info.kindWord = KivoString(reader.text());
  reader.text(); // the width text, always the same
  readBorders(reader, info.firstRow, info.firstRowColour);
  readBorders(reader, info.secondRow, info.secondRowColour);
  reader.text(); // the constant 1
  info.firstCellBorder = reader.number();
  info.secondCellBorder = reader.number();
  info.literalsEscaped = reader.text() == "1";
  info.keptMerges = KivoString(reader.text());
  info.headingRows = reader.number();
  info.separator = static_cast<char>(reader.number());
  info.softReturnAlias = static_cast<char>(reader.number());
  for (int reserved = 5; reserved < kReservedFields; ++reserved) {
    reader.text();
  }
  const short announced = reader.number();
  // Each record takes at least three fields of the text, so a wrong count cannot make the
  // record grow beyond what the text holds.
  for (short cell = 0; cell < announced && reader.complete(); ++cell) {
    KivoTableCellRecord record;
    std::string_view width = reader.text();
    record.width = KivoString(width.substr(0, std::min(width.size(), kCellTextRoom)));
    record.value1 = reader.number();
    record.value2 = reader.number();
    if (reader.complete()) {
      info.cells.push_back(record);
    }
  }
  wellFormed = reader.complete();
  return info;
}

KivoTableInfo readTableLook(short flag) {
  KivoTableInfo info;
  info.flag = flag;
  wordSelectTable();
  collapseSelectionToStart();
  wordSelectTableRow();
  wordGetBorders(info.firstRow, info.firstRowColour);
  collapseSelectionToStart();
  wordMoveLinesDown(1, 0);
  wordSelectTableRow();
  wordGetBorders(info.secondRow, info.secondRowColour);
  info.headingRows = leadingHeadingRows();
  wordSelectTable();
  // The table record holds its cell count as a short; a Word table has at most 63 columns.
  short cells = static_cast<short>(getTableColumnCount());
  if (flag == 1) {
    cells = static_cast<short>(cells * 2);
  }
  collapseSelectionToStart();
  wordSelectCurrentCell();
  wordGetBorderPair(info.firstCellBorder, info.secondCellBorder);
  collapseSelectionToStart();
  for (short cell = 0; cell < cells; ++cell) {
    char width[kCellTextRoom + 1] = {};
    KivoTableCellRecord record;
    wordGetCellFormat(width, record.value1, record.value2);
    record.width = KivoString(width);
    info.cells.push_back(record);
    wordMoveToNextCell();
  }
  return info;
}
