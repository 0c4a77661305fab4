// The C API commands that work at the window's selection: tables, moves by character, line and
// paragraph, typing, deleting, replacing and picture sizes. Moves answer -1 when the selection
// moved and 0 when it could not.
#include "host/com/bstr.h"
#include "host/word/automation/selection_state.h"
#include "host/word/capi/command_call.h"
#include "host/word/editing/find_replace.h"
#include "host/word/editing/word_codes.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace host::word::capi {

namespace {

host::word::Selection &selectionOf(CommandCall &call) { return windowSelection(call.active()); }

host::word::Table &tableAtSelection(CommandCall &call) {
  host::word::Table *table = selectionOf(call).table();
  if (table == nullptr) {
    throw std::runtime_error("the selection is not in a table");
  }
  return *table;
}

short insertRow(CommandCall &call) {
  selectionOf(call).insertRowAbove();
  return kCommandOk;
}

short deleteRow(CommandCall &call) {
  selectionOf(call).deleteRows();
  return kCommandOk;
}

short selectTable(CommandCall &call) {
  selectionOf(call).selectTable();
  return kCommandOk;
}

short selectRow(CommandCall &call) {
  selectionOf(call).selectRow();
  return kCommandOk;
}

short nextCell(CommandCall &call) {
  call.answer(selectionOf(call).nextCell() ? -1 : 0);
  return kCommandOk;
}

short previousCell(CommandCall &call) {
  call.answer(selectionOf(call).previousCell() ? -1 : 0);
  return kCommandOk;
}

// Word's separator kinds: 0 paragraph marks, 1 tabs, 2 commas, 3 the separator set by 33248.
char16_t separatorOfKind(const CommandCall &call) {
  switch (call.arguments.numberAt(0).value_or(1)) {
  case 0:
    return u'\r';
  case 2:
    return u',';
  case 3:
    return call.engine.commandApi.tableSeparator;
  default:
    return u'\t';
  }
}

// Only the rows the selection reaches become text, as Word converts them.
short tableToText(CommandCall &call) {
  host::word::Table &table = tableAtSelection(call);
  host::word::Selection &selection = selectionOf(call);
  int first = selection.information(information::StartOfRangeRowNumber);
  int last = selection.information(information::EndOfRangeRowNumber);
  if (first < 1 || last < first || last > static_cast<int>(table.rowCount())) {
    // The selection's ends lie in different tables: the innermost one goes whole.
    first = 1;
    last = static_cast<int>(table.rowCount());
  }
  DocumentRef document = call.active();
  TextRange text = document.model().convertRowsToText(table, static_cast<std::size_t>(first - 1),
                                                      static_cast<std::size_t>(last - first + 1),
                                                      separatorOfKind(call));
  selectRange(document, text);
  return kCommandOk;
}

short textToTable(CommandCall &call) {
  DocumentRef document = call.active();
  host::word::Table &table =
      document.model().convertTextToTable(selectionRange(document), separatorOfKind(call));
  giveNewTableBorders(table, call.engine.options);
  selectRange(document, document.model().tableRange(table));
  return kCommandOk;
}

// With a flag the rows of the selection become (or stop being) heading rows; without, it
// answers whether the row at the selection is one.
short headingRows(CommandCall &call) {
  host::word::Table &table = tableAtSelection(call);
  host::word::Selection &selection = selectionOf(call);
  const int first = selection.information(information::StartOfRangeRowNumber);
  const int last = selection.information(information::EndOfRangeRowNumber);
  if (std::optional<std::int32_t> flag = call.arguments.numberAt(0)) {
    for (int row = first; row <= last; ++row) {
      table.row(static_cast<std::size_t>(row) - 1).heading = *flag != 0;
    }
    call.active().model().propertiesChanged(table);
  }
  call.answer(table.row(static_cast<std::size_t>(first) - 1).heading ? -1 : 0);
  return kCommandOk;
}

// Stored and answered as given: the table's border fields, the cell's number fields, and the
// cell's text field 236.
constexpr int kTableFields[] = {275, 278, 276, 279, 367, 368, 355, 356, 357, 358, 359, 360};
constexpr int kCellFields[] = {160, 171};
// The cell's vertical merge: 0 none, 1 the first cell of a merge, 2 a cell merged with the one
// above. The model keeps it only as the file's XML.
constexpr int kVerticalMergeField = 238;
constexpr std::string_view kMergeElement = "<w:vMerge";

// Where the element stands in the cell's kept XML; npos for its start when it is not there.
std::pair<std::size_t, std::size_t> verticalMergeElement(const std::string &xml) {
  const std::size_t start = xml.find(kMergeElement);
  if (start == std::string::npos) {
    return {start, start};
  }
  const std::size_t close = xml.find('>', start);
  if (close == std::string::npos || xml[close - 1] == '/') {
    return {start, close == std::string::npos ? xml.size() : close + 1};
  }
  constexpr std::string_view kEnd = "</w:vMerge>";
  const std::size_t end = xml.find(kEnd, close);
  return {start, end == std::string::npos ? xml.size() : end + kEnd.size()};
}

std::int32_t verticalMerge(const std::string &xml) {
  const auto [start, end] = verticalMergeElement(xml);
  if (start == std::string::npos) {
    return 0;
  }
  return xml.substr(start, end - start).find("\"restart\"") != std::string::npos ? 1 : 2;
}

void setVerticalMerge(std::string &xml, std::int32_t merge) {
  const auto [start, end] = verticalMergeElement(xml);
  if (start != std::string::npos) {
    xml.erase(start, end - start);
  }
  if (merge == 1) {
    xml += "<w:vMerge w:val=\"restart\"/>";
  } else if (merge == 2) {
    xml += "<w:vMerge/>";
  }
}

short formatFields(CommandCall &call) {
  host::word::Table &table = tableAtSelection(call);
  for (int field : kTableFields) {
    if (std::optional<std::int32_t> value = call.inField(field)) {
      table.properties.values[field] = *value;
      call.active().model().propertiesChanged(table);
    }
    call.writeField(field, static_cast<std::int32_t>(table.properties.values[field]));
  }
  std::optional<CellLocation> at = call.active().model().cellAt(selectionOf(call).start());
  if (at && at->cell >= 0) {
    CellProperties &cell =
        table.row(at->row).cell(static_cast<std::size_t>(at->cell)).editProperties();
    for (int field : kCellFields) {
      if (std::optional<std::int32_t> value = call.inField(field)) {
        cell.values[field] = *value;
        call.active().model().propertiesChanged(table);
      }
      call.writeField(field, static_cast<std::int32_t>(cell.values[field]));
    }
    if (std::optional<std::int32_t> merge = call.inField(kVerticalMergeField)) {
      setVerticalMerge(cell.keptXml, *merge);
      call.active().model().propertiesChanged(table);
    }
    call.writeField(kVerticalMergeField, verticalMerge(cell.keptXml));
    auto key = std::make_tuple(table.id, at->row, at->cell);
    if (std::optional<std::string> text = call.inFieldText(236)) {
      call.engine.commandApi.cellTexts[key] = *text;
    }
    call.writeFieldText(236, call.engine.commandApi.cellTexts[key]);
  }
  return kCommandOk;
}

// Replace all: field 404 the text to find, 205 its replacement ("^l" a line break, "^^" a
// caret); in the selection, or in the whole document at an insertion point.
short replaceAllCommand(CommandCall &call) {
  std::optional<std::string> find = call.inFieldText(404);
  std::optional<std::string> replacement = call.inFieldText(205);
  if (!find || !replacement) {
    return kCommandFailed;
  }
  DocumentRef document = call.active();
  ModelDocument &model = document.model();
  TextRange scope = selectionRange(document);
  if (scope.start == scope.end) {
    scope = {0, model.length()};
  }
  replaceAll(model, call.engine.session, scope, utf16FromUtf8(*find), utf16FromUtf8(*replacement),
             false);
  return kCommandOk;
}

// Count and extend as the positional shorts; answers whether anything moved.
template <int Unit, bool Forward, bool Vertical> short move(CommandCall &call) {
  host::word::Selection &selection = selectionOf(call);
  const int count = call.arguments.numberAt(0).value_or(1);
  const bool extend = call.arguments.numberAt(1).value_or(0) != 0;
  int moved = 0;
  if constexpr (Vertical) {
    moved =
        Forward ? selection.moveDown(Unit, count, extend) : selection.moveUp(Unit, count, extend);
  } else {
    moved = Forward ? selection.moveRight(Unit, count, extend)
                    : selection.moveLeft(Unit, count, extend);
  }
  call.answer(moved > 0 ? -1 : 0);
  return kCommandOk;
}

short lineStart(CommandCall &call) {
  host::word::Selection &selection = selectionOf(call);
  const TextRange before = selection.range();
  selection.homeKey(unit::Line, false);
  call.answer(selection.range() == before ? 0 : -1);
  return kCommandOk;
}

short insertText(CommandCall &call) {
  WordCommandOperand *text = call.arguments.positional(0);
  if (text == nullptr) {
    return kCommandFailed;
  }
  selectionOf(call).typeText(utf16FromUtf8(CommandOperands::text(*text)));
  return kCommandOk;
}

short deleteSelection(CommandCall &call) {
  selectionOf(call).deleteUnits(unit::Character, 1);
  return kCommandOk;
}

// Points per unit of Options.MeasurementUnit (inches, centimetres, millimetres, points, picas)
// and the word each unit is written with.
constexpr double kPointsPerUnit[] = {72.0, 72.0 / 2.54, 72.0 / 25.4, 1.0, 12.0};
constexpr const char *kUnitWords[] = {"\"", "cm", "mm", "pt", "pi"};

// A size text such as "2.5\"", "6.35 cm" or "1.5": its unit word, or the current unit.
std::optional<double> pointsOf(const std::string &text, int currentUnit) {
  char *end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) {
    return std::nullopt;
  }
  std::string word(end);
  word.erase(0, word.find_first_not_of(' '));
  for (int unit = 0; unit < 5; ++unit) {
    if (word == kUnitWords[unit]) {
      return value * kPointsPerUnit[unit];
    }
  }
  if (!word.empty()) {
    return std::nullopt;
  }
  return value * kPointsPerUnit[currentUnit];
}

std::string sizeText(double points, int currentUnit) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f%s%s", points / kPointsPerUnit[currentUnit],
                currentUnit == 0 ? "" : " ", kUnitWords[currentUnit]);
  return text;
}

// Field 565 width, 566 height, 178 and 177 the horizontal and vertical scale in percent,
// 179 to 182 the left, right, top and bottom crops. In fields change the first picture of the
// selection (the one after the insertion point), out fields read it; a selection holding a
// whole linked picture's field starts at the field, not at the picture.
short pictureSize(CommandCall &call) {
  DocumentRef document = call.active();
  ModelDocument &model = document.model();
  const TextRange selected = selectionOf(call).range();
  ModelPicture *picture =
      model.firstPictureIn({selected.start, std::max(selected.end, selected.start + 1)});
  if (picture == nullptr) {
    return kCommandFailed;
  }
  const int unit = std::clamp(call.engine.options.measurementUnit, 0, 4);
  PictureData &data = picture->data;
  struct Length {
    int field;
    double PictureData::*member;
  };
  const Length lengths[] = {{565, &PictureData::width},    {566, &PictureData::height},
                            {179, &PictureData::cropLeft}, {180, &PictureData::cropRight},
                            {181, &PictureData::cropTop},  {182, &PictureData::cropBottom}};
  for (const Length &length : lengths) {
    if (std::optional<std::string> text = call.inFieldText(length.field)) {
      std::optional<double> points = pointsOf(*text, unit);
      if (!points || *points < 0) {
        return kCommandFailed;
      }
      data.*length.member = *points;
      model.propertiesChanged(*picture);
    }
    call.writeFieldText(length.field, sizeText(data.*length.member, unit));
  }
  if (std::optional<std::string> scale = call.inFieldText(178)) {
    data.width = data.naturalWidth * std::strtod(scale->c_str(), nullptr) / 100.0;
    model.propertiesChanged(*picture);
  }
  if (std::optional<std::string> scale = call.inFieldText(177)) {
    data.height = data.naturalHeight * std::strtod(scale->c_str(), nullptr) / 100.0;
    model.propertiesChanged(*picture);
  }
  call.writeFieldText(178, std::to_string(static_cast<int>(std::lround(data.scaleWidth()))));
  call.writeFieldText(177, std::to_string(static_cast<int>(std::lround(data.scaleHeight()))));
  return kCommandOk;
}

} // namespace

const std::map<int, Handler> &selectionCommands() {
  static const std::map<int, Handler> table{
      {131, insertRow},
      {134, deleteRow},
      {139, selectTable},
      {140, selectRow},
      {32975, nextCell},
      {32976, previousCell},
      {128, tableToText},
      {127, textToTable},
      {33163, headingRows},
      {189, formatFields},
      {143, formatFields},
      {175, formatFields},
      {117, replaceAllCommand},
      {49164, lineStart},
      {49160, move<unit::Line, false, true>},
      {49161, move<unit::Line, true, true>},
      {49158, move<unit::Paragraph, false, true>},
      {49159, move<unit::Paragraph, true, true>},
      {49152, move<unit::Character, false, false>},
      {49153, move<unit::Character, true, false>},
      {32786, insertText},
      {32897, deleteSelection},
      {187, pictureSize},
  };
  return table;
}

} // namespace host::word::capi
