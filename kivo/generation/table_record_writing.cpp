// Writing a table region's record into its MASTER markers: the look of its table or row, the
// characters its text is written with and the merges of the cells kept as text.
#include "kivo/generation/table_command.h"

#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/table_info_text.h"

#include <string>
#include <utility>

// The merges of the table's last row, or of all its cells, as applyKeptMerges reads them.
KivoString KivoTableCommand::readKeptMerges(int tableStart, bool lastRowOnly) {
  KivoStatus status;
  setCursor(status, lastRowOnly ? lastRowStart(tableStart) : tableStart);
  std::string merges;
  do {
    merges += static_cast<char>('0' + wordGetCellVerticalMerge());
  } while (wordMoveToNextCell() != 0);
  return KivoString(std::move(merges));
}

// Whether the marker's region holds more after the table ending at tableEnd: the first mark
// after the table tells, without a walk over every mark of the region to its END. Any other
// mark lies inside the region, before its END; the END itself tells by where it stands.
bool KivoTableCommand::regionGoesOnAfter(KivoWordMarker &marker, int tableEnd) {
  KivoStatus status;
  const KivoString text = marker.getAnnotationText(status);
  // From the table's last mark, where no comment stands, so that one right after it is next.
  setCursor(status, tableEnd - 1);
  KivoWordMarker next = nextAnnotationMark(status);
  if (!status.isOk()) {
    return false;
  }
  const bool partner = next.getType() == marker.getType() && next.getEndFlag() == 1 &&
                       next.getAnnotationText(status) == text;
  return !partner || next.getPosition() > tableEnd;
}

bool KivoTableCommand::recordTableInfo(const KivoString &kindWord) {
  KivoStatus status;
  const int tableStart = selectionStart();
  const int tableEnd = selectionEnd();
  setCursor(status, tableStart);
  KivoWordMarker marker = previousCommentMark(status);
  const KivoString text = status.isOk() ? marker.getAnnotationText(status) : KivoString();
  bool recorded = status.isOk() && hasTableInfoMarker(text);
  KivoString recordedText = text;
  if (recorded && isTableInfoRecorded(text)) {
    // The kind follows what the region holds at every run; the look stays as first recorded, so
    // that a row this run wrote from the data never stands for the template's.
    recordedText = withTableKind(text, kindWord);
  } else if (recorded) {
    const short flag = isTableInfoFlagSet(text) ? 1 : 0;
    setCursor(status, tableStart);
    KivoTableInfo info = readTableLook(flag);
    info.kindWord = kindWord;
    recordedText += tableInfoFields(info).str();
  }
  // Last, whatever the record held before: the text kept from now on is written with escapes and
  // with this run's characters, and a record of an earlier run has to say so too.
  const bool marked = recorded && markLiteralsEscaped(recordedText);
  if (marked) {
    recordTextMarks(recordedText, separator_, softReturnAlias_);
  }
  if (recorded) {
    KivoString merges = readKeptMerges(tableStart, kindWord == rowTag());
    // A row this run already kept as text follows the table: its merges go on after these.
    if (regionGoesOnAfter(marker, tableEnd)) {
      bool wellFormed = false;
      merges += parseTableInfoText(text, wellFormed).keptMerges.str();
    }
    recordKeptMerges(recordedText, merges);
  }
  if (recorded && !(recordedText == text)) {
    KivoWordMarker end = marker.findEndPartnerByKeyword(status);
    recorded = status.isOk();
    if (recorded) {
      marker.setAnnotationText(status, recordedText);
      end.setAnnotationText(status, recordedText);
    }
  }
  if (!recorded) {
    malformed_.push_back(tableStart);
  }
  selectRange(status, tableStart, tableEnd);
  return recorded && marked;
}
