// Putting new REPEAT and LIMIT markers around a plain selection, and around one table row.
#include "kivo/word/elements/word_element_body.h"

#include "kivo/word/elements/master_text.h"

#include "host/word/interfaces/word_object_model.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/services/comment_insertion.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/selection_edges.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/table_info_text.h"
#include "kivo/word/services/word_edit_bracket.h"

#include <iostream>

using host::word::automation::wdLine;

namespace {

void refuse(KivoStatus &status, int code, KivoMessageId id, const char *line) {
  status = KivoStatus(code, id);
  std::cerr << line << std::endl;
}

bool refuseUnlessSelection(KivoStatus &status, int kind, const char *command) {
  if (kind == kMarkerSelection) {
    return false;
  }
  status = KivoStatus(16, kMsgWrapNeedsSelection);
  std::cerr << "*** attempt to wrap non-selection element with " << command << " command"
            << std::endl;
  return true;
}

void insertAtSelection(KivoStatus &status, int type, int isEnd, const KivoString &text) {
  insertAnnotation(status, selectionStart(), type, isEnd, text);
}

} // namespace

void KivWordGenericKivoElement::wrapWithReplicator(KivoStatus &status,
                                                   const KivoString &repeatText) {
  if (refuseUnlessSelection(status, getKind(), "REPEAT")) {
    return;
  }
  if (isSelectionInTable() != 0 && !isSingleTableColumn()) {
    wrapTableWithReplicator(status, repeatText);
    return;
  }
  const KivoString masterText = masterTextOf(repeatText);
  KivoWordEdit edit;
  const int end = endWithoutTrailingBlanks(getStartPosition(), getEndPosition());
  // Nothing can stand after the document's final mark: a selection holding it gets a new empty
  // last paragraph for its END markers, as End, Enter makes by hand, so that each copy is a line.
  if (isPastFinalMark(end)) {
    setCursor(status, end - 1);
    typeVisible("\r", 0);
  }
  // The END markers go in first, so that the start position stays where it was. Each marker
  // stands before those inserted at its position earlier: [MASTER][REPEAT] ... [ENDREP][ENDMAST].
  insertAnnotation(status, end, kMarkerMaster, kEndMarker, masterText);
  insertAnnotation(status, end, kMarkerRepeat, kEndMarker, repeatText);
  insertAnnotation(status, getStartPosition(), kMarkerRepeat, kStartMarker, repeatText);
  insertAnnotation(status, getStartPosition(), kMarkerMaster, kStartMarker, masterText);
  setCursor(status, getStartPosition() + 2);
  edit.close();
}

void KivWordGenericKivoElement::wrapTableWithReplicator(KivoStatus &status,
                                                        const KivoString &repeatText) {
  const long rows = getTableRowCount();
  if (rows > 2) {
    refuse(status, 61, kMsgRepeatTableTooLong,
           "*** attempt to REPEAT table with more than two rows");
    return;
  }
  if (getSelectionStartRow() != getSelectionEndRow()) {
    refuse(status, 61, kMsgRepeatAcrossTableRows,
           "*** attempt to span REPEAT command across table rows");
    return;
  }
  const int headingRow = rows == 2 ? 1 : 0;
  // The generator reads the table's shape back from the MASTER's tail when it copies the row.
  const KivoString masterText = withTableInfoHead(masterTextOf(repeatText), headingRow);
  KivoWordEdit edit;
  // ENDMAST after the row, outside the table; ENDREP inside the row's last cell.
  setCursor(status, getEndPosition());
  if (isAtEndOfRowMarker() != 0) {
    moveRightChars(1, 0);
  }
  insertAtSelection(status, kMarkerMaster, kEndMarker, masterText);
  setCursor(status, getEndPosition() - 1);
  if (isAtEndOfRowMarker() != 0) {
    moveLeftChars(1, 0);
  }
  insertAtSelection(status, kMarkerRepeat, kEndMarker, repeatText);
  insertAnnotation(status, getStartPosition(), kMarkerRepeat, kStartMarker, repeatText);
  // MASTER before the table, and so before the heading row of a two-row table.
  setCursor(status, getStartPosition());
  if (headingRow != 0) {
    moveUp(wdLine, 1, 0);
    selectCellAtSelection();
    moveLeftChars(1, 0);
  }
  moveLeftChars(1, 0);
  insertAtSelection(status, kMarkerMaster, kStartMarker, masterText);
  edit.close();
}

void KivWordGenericKivoElement::wrapWithStipulator(KivoStatus &status,
                                                   const KivoString &limitText) {
  if (refuseUnlessSelection(status, getKind(), "LIMIT")) {
    return;
  }
  KivoWordEdit edit;
  insertAnnotation(status, endWithoutTrailingBlanks(getStartPosition(), getEndPosition()),
                   kMarkerLimit, kEndMarker, limitText);
  insertAnnotation(status, getStartPosition(), kMarkerLimit, kStartMarker, limitText);
  edit.close();
}
