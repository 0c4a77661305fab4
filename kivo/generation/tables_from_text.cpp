// Text made tables again: each recorded MASTER's region, backwards, with its rows, merges and look
// and the characters its text was written with.
#include "kivo/generation/table_command.h"

#include "kivo/generation/literal_escapes.h"
#include "kivo/generation/output_markup.h"
#include "kivo/generation/table_text_edits.h"
#include "kivo/word/automation/comment_positions_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/services/kept_comments.h"
#include "kivo/word/services/kept_partners.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/table_info_text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The region of a MASTER over a table starts on the line after the MASTER's, which may hold more
// than the mark: a person types at the end of that line as readily as before the mark.
int regionStartAfterMaster(int markerPosition, int endPosition) {
  // A piece at a time: the region after the line may be a long table.
  for (int piece = 64;; piece *= 2) {
    const int to = std::min(endPosition, markerPosition + 1 + piece);
    const std::string line = wordGetRawText(markerPosition + 1, to).str();
    const std::size_t mark = line.find('\r');
    if (mark != std::string::npos) {
      return markerPosition + 2 + wordCharacterCount(KivoString(line.substr(0, mark).c_str()));
    }
    if (to >= endPosition) {
      return markerPosition + 2;
    }
  }
}

// Moves the text from `from` to the comment mark at `mark` after the mark: words a person typed
// before a command's mark where a click lands, which belong after it. Text holding a mark of its
// own is left where it is. True when it moved.
bool moveTypedTextPastMark(int from, int mark) {
  if (from >= mark || wordGetRawText(from, mark).str().find(kCommentMark) != std::string::npos) {
    return false;
  }
  KivoStatus status;
  selectRange(status, from, mark);
  copySelectionToClipboard();
  wordClearSelection();
  setCursor(status, from + 1);
  pasteClipboard();
  return true;
}

// Words typed at the start of the line after a region's table stand before the END's mark, which
// starts that line: after it, they stay on the line and out of the region, whose table would take
// them as a row of its own.
int typedTextMovedPastEnd(int endPosition) {
  const int lineStart =
      endPosition - wordCharacterCount(KivoString(lineBefore(endPosition).c_str()));
  moveTypedTextPastMark(lineStart, endPosition);
  return lineStart;
}

// Whether the mark at the offset of the region's text may stand after words typed alone on its
// line: one right after its line's start, or after another mark on its line, has none that would
// move, so its comment need not be read. Near the region's start the line may begin before it.
bool mayFollowTypedText(const std::string &region, std::size_t at) {
  const std::size_t before = at == 0 ? std::string::npos : region.find_last_of("\r\a\x05", at - 1);
  return before == std::string::npos || (region[before] != kCommentMark && before + 1 < at);
}

// Words typed at the start of a record's row stand before its LINK's mark, which starts the row's
// first cell: after it, they are the record's, and the row stays its row. The last first, so that
// the marks before keep their places. Answers where the first text moved stood, else endPosition.
int typedTextMovedIntoRows(int regionStart, int endPosition) {
  const std::string region = wordGetRawText(regionStart, endPosition).str();
  // Each mark's place counted on from the one before: counted from the region's start, a long
  // table would be read once a mark. A move only takes text between two marks, so the places
  // before it stay as the text was read.
  std::vector<int> marks;
  std::size_t counted = 0;
  int countedPosition = regionStart;
  for (std::size_t at = region.find(kCommentMark); at != std::string::npos;
       at = region.find(kCommentMark, at + 1)) {
    if (!mayFollowTypedText(region, at)) {
      continue;
    }
    countedPosition += wordCharacterCount(KivoString(region.substr(counted, at - counted).c_str()));
    counted = at;
    marks.push_back(countedPosition);
  }
  KivoStatus status;
  int firstMoved = endPosition;
  for (auto place = marks.rbegin(); place != marks.rend(); ++place) {
    const int mark = *place;
    setCursor(status, mark);
    KivoWordMarker marker = commentMarkAtSelection(status);
    if (status.isOk() && marker.getType() == kMarkerLink && marker.getEndFlag() == 0 &&
        getColumnAt(mark) >= 0) {
      const int lineStart = mark - wordCharacterCount(KivoString(lineBefore(mark).c_str()));
      if (moveTypedTextPastMark(lineStart, mark)) {
        firstMoved = lineStart;
      }
    }
    status = KivoStatus();
  }
  return firstMoved;
}

} // namespace

void KivoTableCommand::convertToTables(KivoStatus &status, KivoElement &element) {
  element.select(status, 0);
  const int end = convertSelectionToTables(status);
  element.setEndPosition(status, end);
  status = KivoStatus();
}

int KivoTableCommand::convertSelectionToTables(KivoStatus &status) {
  malformed_.clear();
  start_ = selectionStart();
  const int end = selectionEnd();
  addBookmarkAtPosition(status, kSelectionEnd, end);
  convertMarkersBack(end);
  goToBookmark(status, kSelectionEnd);
  const int newEnd = selectionStart();
  selectRange(status, start_, newEnd);
  status = KivoStatus();
  return newEnd;
}

int KivoTableCommand::convertRangeToTables(KivoStatus &status, int start, int end) {
  malformed_.clear();
  start_ = start;
  // The conversions change the length before the end, never after it.
  const int after = documentEnd() - end;
  convertMarkersBack(end);
  const int newEnd = documentEnd() - after;
  setCursor(status, start);
  status = KivoStatus();
  return newEnd;
}

void KivoTableCommand::convertMarkersBack(int end) {
  KivoStatus status;
  foundAsText_.clear();
  // Each region made a table, with the length the document had changed by once it was.
  struct Made {
    int position;
    bool rows;
    int changedBy;
  };
  std::vector<Made> made;
  int changedBy = 0;
  // Backwards, so that the positions of the markers still to come stay as they were: a conversion
  // edits its region, from its MASTER's mark on, so the marks before it stand as they were read.
  // A later run in place read every comment just before; a report of many rows holds thousands.
  std::optional<std::vector<KivoCommentMarkAt>> kept =
      keptCommentMarksHolding(KivoString("MASTER"), start_, end);
  const std::vector<KivoCommentMarkAt> masters =
      kept ? std::move(*kept) : commentMarksHolding("MASTER", start_, end);
  // The next MASTER is looked for before the character before the last one's mark.
  long before = end;
  for (auto master = masters.rbegin(); master != masters.rend(); ++master) {
    if (master->position >= before) {
      continue;
    }
    const int position = static_cast<int>(master->position);
    setCursor(status, position);
    KivoStatus read;
    KivoWordMarker marker = commentMarkAtSelection(read);
    const KivoString text = read.isOk() ? marker.getAnnotationText(read) : KivoString();
    if (marker.getEndFlag() == 0 && isTableInfoRecorded(text)) {
      const int lengthBefore = documentEnd();
      if (const std::optional<bool> rows = convertMarker(position)) {
        changedBy += documentEnd() - lengthBefore;
        made.push_back({position, *rows, changedBy});
      }
    }
    before = position - 1;
  }
  // A region's MASTER moved with the conversions made after it, of the regions before it.
  for (const Made &region : made) {
    foundAsText_[region.position + changedBy - region.changedBy] = region.rows;
  }
}

std::optional<bool> KivoTableCommand::convertMarker(int position) {
  KivoStatus status;
  setCursor(status, position);
  KivoWordMarker marker = commentMarkAtSelection(status);
  const KivoString text = status.isOk() ? marker.getAnnotationText(status) : KivoString();
  KivoWordMarker end = status.isOk() ? marker.findEndPartnerByKeyword(status) : KivoWordMarker();
  bool wellFormed = false;
  const KivoTableInfo info = parseTableInfoText(text, wellFormed);
  // Checked before anything is converted, so that a bad marker leaves its region as it was.
  if (!status.isOk() || !wellFormed) {
    malformed_.push_back(position);
    return std::nullopt;
  }
  const bool rows = regionStartsWithTable(position, end.getPosition());
  // Where the conversion's first edit stands: nothing before it changes but formats, so the
  // comments read before it stand as they were.
  int firstEdited = end.getPosition();
  if (!(rows ? hasRowMarker(text) : hasTableMarker(text))) {
    // The walk reads the kind from the marker: it names what the region holds from here on, in
    // the one spelling every reader knows, whatever word a person left there.
    const KivoString recordedText = withTableKind(text, rows ? rowTag() : tableTag());
    marker.setAnnotationText(status, recordedText);
    end.setAnnotationText(status, recordedText);
    firstEdited = position;
  }
  const int endPosition = typedTextMovedPastEnd(end.getPosition());
  firstEdited = std::min(
      {firstEdited, endPosition,
       typedTextMovedIntoRows(regionStartAfterMaster(position, endPosition), endPosition)});
  firstEdited = std::min(firstEdited, rows ? convertRowText(position, endPosition, info)
                                           : convertTableText(position, endPosition, info));
  forgetPartnersFrom(position);
  forgetCommentsFrom(firstEdited);
  return rows;
}

// The rows above a row kept as text stay a table right at the region's start; a table kept whole
// as text leaves none there. What the region holds decides, not the kind its record names: a
// record written by an earlier version may name the kind of the region's first run.
bool KivoTableCommand::regionStartsWithTable(int markerPosition, int endPosition) {
  const int regionStart = regionStartAfterMaster(markerPosition, endPosition);
  return regionStart < endPosition && getColumnAt(regionStart) >= 0;
}

int KivoTableCommand::convertRowText(int markerPosition, int endPosition,
                                     const KivoTableInfo &info) {
  KivoStatus status;
  setCursor(status, markerPosition);
  wordMoveLinesDown(1, 0);
  wordSelectTable();
  const int rowStart = selectionEnd();
  selectRange(status, rowStart, endPosition);
  const TextMarks marks = marksOf(info);
  wordTextToTableWithSeparator(KivoString(marks.separator));
  replaceAliasesInSelection(info.literalsEscaped, marks);
  joinTableAbove(rowStart);
  applyRowFormat(info, rowStart);
  applyKeptMerges(info.keptMerges, rowStart);
  restartMergesAbove(rowStart);
  return rowStart;
}

// Word makes the rows a table of their own right under the rows above them, which a REPEAT over
// several rows would then span: moved under those rows, they are one table again.
void KivoTableCommand::joinTableAbove(int rowStart) {
  KivoStatus status;
  setCursor(status, rowStart);
  wordSelectTable();
  copySelectionToClipboard();
  wordDeleteTableRow();
  setCursor(status, rowStart);
  pasteClipboard();
}

int KivoTableCommand::convertTableText(int markerPosition, int endPosition,
                                       const KivoTableInfo &info) {
  KivoStatus status;
  const int regionStart = regionStartAfterMaster(markerPosition, endPosition);
  selectRange(status, regionStart, endPosition);
  const TextMarks marks = marksOf(info);
  wordTextToTableWithSeparator(KivoString(marks.separator));
  collapseSelectionToStart();
  const int tableStart = selectionStart();
  wordSelectTable();
  replaceAliasesInSelection(info.literalsEscaped, marks);
  setCursor(status, tableStart);
  applyTableFormat(info);
  applyKeptMerges(info.keptMerges, tableStart);
  return regionStart;
}

// The cells from the one at the position to the table's end, a digit each.
void KivoTableCommand::applyKeptMerges(const KivoString &merges, int from) {
  KivoStatus status;
  setCursor(status, from);
  for (const char merge : merges.str()) {
    if (merge == '1' || merge == '2') {
      wordSetCellVerticalMerge(static_cast<short>(merge - '0'));
    }
    if (wordMoveToNextCell() == 0) {
      break;
    }
  }
}

// The row above the rows kept as text had nothing below it that a word processor saw, and one
// drops a merge no cell below continues: each merge the first of the rows continues starts again
// in the cell above, unless that cell goes on from higher up.
void KivoTableCommand::restartMergesAbove(int rowStart) {
  KivoStatus status;
  setCursor(status, rowStart - 1);
  wordSelectTableRow();
  const int aboveStart = selectionStart();
  if (selectionEnd() != rowStart) {
    return;
  }
  setCursor(status, rowStart);
  wordSelectTableRow();
  const int rowEnd = selectionEnd();
  setCursor(status, rowStart);
  std::vector<short> continued;
  do {
    continued.push_back(wordGetCellVerticalMerge());
  } while (wordMoveToNextCell() != 0 && selectionStart() < rowEnd);
  setCursor(status, aboveStart);
  for (const short merge : continued) {
    if (merge == 2 && wordGetCellVerticalMerge() == 0) {
      wordSetCellVerticalMerge(1);
    }
    if (wordMoveToNextCell() == 0 || selectionStart() >= rowStart) {
      break;
    }
  }
}

// A conversion that selected nothing must not touch the rest of the document.
KivoTableCommand::TextMarks KivoTableCommand::marksOf(const KivoTableInfo &info) const {
  // A record written before the characters were recorded was written with today's settings.
  return {info.separator != 0 ? info.separator : separator_,
          info.softReturnAlias != 0 ? info.softReturnAlias : softReturnAlias_};
}

void KivoTableCommand::replaceAliasesInSelection(bool literalsEscaped, const TextMarks &marks) {
  replaceInSelection([&marks] { wordRestoreLineBreaks(marks.softReturnAlias); });
  replaceInSelection([] { wordRestoreParagraphMarks(KivoString(kParagraphAlias)); });
  if (!literalsEscaped) {
    return;
  }
  const std::vector<LiteralEscape> escapes = literalEscapes(marks.separator, marks.softReturnAlias);
  for (auto escape = escapes.rbegin(); escape != escapes.rend(); ++escape) {
    replaceInSelection([escape] { wordReplaceText(escape->written, escape->literal); });
  }
}

void KivoTableCommand::applyRowFormat(const KivoTableInfo &info, int rowStart) {
  KivoStatus status;
  setCursor(status, rowStart);
  const std::size_t first = info.flag == 1 ? info.cells.size() / 2 : 0;
  for (std::size_t cell = first; cell < info.cells.size(); ++cell) {
    const KivoTableCellRecord &record = info.cells[cell];
    wordSetCellFormat(record.width, record.value1, record.value2);
    wordMoveToNextCell();
  }
  setCursor(status, rowStart);
  wordSelectTableRow();
  if (info.flag == 1) {
    wordSetBorders(info.secondRow, info.secondRowColour);
  } else {
    wordSetBorders(info.firstRow, info.firstRowColour);
  }
}

void KivoTableCommand::applyTableFormat(const KivoTableInfo &info) {
  KivoStatus status;
  const int tableStart = selectionStart();
  wordSelectTableRow();
  wordSetBorders(info.firstRow, info.firstRowColour);
  collapseSelectionToStart();
  wordMoveLinesDown(1, 0);
  wordSelectTableRow();
  wordSetBorders(info.secondRow, info.secondRowColour);
  // Only the rows the table started with repeat at the top of each page: a row made from the
  // data never does, as a first run's rows do not.
  setCursor(status, tableStart);
  for (short row = 0; row < info.headingRows; ++row) {
    wordSelectTableRow();
    wordSetTableHeadings(1);
    setCursor(status, selectionEnd());
  }
  setCursor(status, tableStart);
  wordSelectCurrentCell();
  wordSetBorderPair(info.firstCellBorder, info.secondCellBorder);
  setCursor(status, tableStart);
  for (const KivoTableCellRecord &record : info.cells) {
    wordSetCellFormat(record.width, record.value1, record.value2);
    wordMoveToNextCell();
  }
}
