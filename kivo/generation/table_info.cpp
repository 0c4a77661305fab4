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
// Word's cell width texts are at most this long.
constexpr std::size_t kCellTextRoom = 10;

// The record's fields from its tag on, in the order they are written, each closed by ':'. A row's
// look is its six borders and a colour. The fields after the border pair were reserved and
// written as 0 before they were given a meaning; those still reserved are written so.
enum class Field {
  Tag,
  Form,
  Flag,
  KindWord,
  WidthText,
  FirstRowLook,
  SecondRowLook,
  Constant,
  FirstCellBorder,
  SecondCellBorder,
  LiteralsEscaped,
  KeptMerges,
  HeadingRows,
  Separator,
  SoftReturnAlias,
  Reserved,
  CellCount,
};
constexpr int kReservedFields = 3;

constexpr int widthOf(Field field) {
  switch (field) {
  case Field::FirstRowLook:
  case Field::SecondRowLook:
    return static_cast<int>(std::tuple_size_v<WordBorderStyles>) + 1;
  case Field::Reserved:
    return kReservedFields;
  default:
    return 1;
  }
}

// Every field in the record's order, for its writer and its reader alike.
template <class Visit> void forEachField(Visit visit) {
  for (int field = 0; field <= static_cast<int>(Field::CellCount); ++field) {
    visit(static_cast<Field>(field));
  }
}

// The index of the field's first ':'-closed field, from the tag on.
constexpr int indexOf(Field field) {
  int index = 0;
  for (int before = 0; before < static_cast<int>(field); ++before) {
    index += widthOf(static_cast<Field>(before));
  }
  return index;
}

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

void writeField(std::string &text, Field field, const KivoTableInfo &info) {
  switch (field) {
  case Field::Tag:
  case Field::Form:
  case Field::Flag:
    // The head, written with the marker.
    break;
  case Field::KindWord:
    append(text, info.kindWord.str());
    break;
  case Field::WidthText:
    append(text, kWidthText);
    break;
  case Field::FirstRowLook:
    appendBorders(text, info.firstRow, info.firstRowColour);
    break;
  case Field::SecondRowLook:
    appendBorders(text, info.secondRow, info.secondRowColour);
    break;
  case Field::Constant:
    append(text, 1);
    break;
  case Field::FirstCellBorder:
    append(text, info.firstCellBorder);
    break;
  case Field::SecondCellBorder:
    append(text, info.secondCellBorder);
    break;
  case Field::LiteralsEscaped:
    append(text, info.literalsEscaped ? 1 : 0);
    break;
  case Field::KeptMerges:
    // A record is written before the merges of the cells kept as text are known.
    append(text, 0);
    break;
  case Field::HeadingRows:
    append(text, info.headingRows);
    break;
  case Field::Separator:
    append(text, static_cast<unsigned char>(info.separator));
    break;
  case Field::SoftReturnAlias:
    append(text, static_cast<unsigned char>(info.softReturnAlias));
    break;
  case Field::Reserved:
    for (int reserved = 0; reserved < kReservedFields; ++reserved) {
      append(text, 0);
    }
    break;
  case Field::CellCount:
    append(text, static_cast<int>(info.cells.size()));
    break;
  }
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

// Fields that always hold the same text are read past.
void readField(FieldReader &reader, Field field, KivoTableInfo &info, short &cellCount) {
  switch (field) {
  case Field::Tag:
  case Field::Form:
  case Field::WidthText:
  case Field::Constant:
    reader.text();
    break;
  case Field::Flag:
    info.flag = reader.number();
    break;
  case Field::KindWord:
    info.kindWord = KivoString(reader.text());
    break;
  case Field::FirstRowLook:
    readBorders(reader, info.firstRow, info.firstRowColour);
    break;
  case Field::SecondRowLook:
    readBorders(reader, info.secondRow, info.secondRowColour);
    break;
  case Field::FirstCellBorder:
    info.firstCellBorder = reader.number();
    break;
  case Field::SecondCellBorder:
    info.secondCellBorder = reader.number();
    break;
  case Field::LiteralsEscaped:
    info.literalsEscaped = reader.text() == "1";
    break;
  case Field::KeptMerges:
    info.keptMerges = KivoString(reader.text());
    break;
  case Field::HeadingRows:
    info.headingRows = reader.number();
    break;
  case Field::Separator:
    info.separator = static_cast<char>(reader.number());
    break;
  case Field::SoftReturnAlias:
    info.softReturnAlias = static_cast<char>(reader.number());
    break;
  case Field::Reserved:
    for (int reserved = 0; reserved < kReservedFields; ++reserved) {
      reader.text();
    }
    break;
  case Field::CellCount:
    cellCount = reader.number();
    break;
  }
}

// Writes the value into the record's field at the index from "TABLEINFO" on; false, and the text
// as it was, when the record stops before that field.
bool replaceRecordField(KivoString &text, Field field, std::string_view value) {
  const int index = indexOf(field);
  const int head = tableInfoHead(text);
  std::size_t at = head < 0 ? std::string::npos : static_cast<std::size_t>(head);
  for (int passed = 0; passed < index && at != std::string::npos; ++passed) {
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
  forEachField([&](Field field) { writeField(text, field, info); });
  for (const KivoTableCellRecord &cell : info.cells) {
    append(text, cell.width.str());
    append(text, cell.value1);
    append(text, cell.value2);
  }
  return KivoString(std::move(text));
}

bool markLiteralsEscaped(KivoString &text) {
  return replaceRecordField(text, Field::LiteralsEscaped, "1");
}

void recordTextMarks(KivoString &text, char separator, char softReturnAlias) {
  replaceRecordField(text, Field::Separator, std::to_string(static_cast<unsigned char>(separator)));
  replaceRecordField(text, Field::SoftReturnAlias,
                     std::to_string(static_cast<unsigned char>(softReturnAlias)));
}

void recordKeptMerges(KivoString &text, const KivoString &merges) {
  std::string digits = merges.str();
  digits.erase(digits.find_last_not_of('0') + 1);
  replaceRecordField(text, Field::KeptMerges, digits.empty() ? "0" : digits);
}

KivoTableInfo parseTableInfoText(const KivoString &text, bool &wellFormed) {
  KivoTableInfo info;
  const int head = tableInfoHead(text);
  wellFormed = head >= 0;
  if (!wellFormed) {
    return info;
  }
  FieldReader reader(std::string_view(text.str()).substr(static_cast<std::size_t>(head)));
  short announced = 0;
  forEachField([&](Field field) { readField(reader, field, info, announced); });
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
