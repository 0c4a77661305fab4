/*
 * Finds a comment mark in Word relative to the selection and hands its position and text to
 * KivoWordMarker::readFromWord. Failures found here go through noMarker, which sets status 1 with
 * a message; otherwise the status comes from the read. The two stepping functions move Word's
 * selection, so repeated calls walk through the comments.
 */
#include "kivo/word/services/marker_at_selection.h"

#include "host/word/interfaces/word_object_model.h"
#include "kivo/word/automation/comment_positions_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/services/comment_stepping.h"

namespace {

KivoWordMarker markerReadAt(KivoStatus &status, long position, const KivoString &mark) {
  return KivoWordMarker::readFromWord(status, static_cast<int>(position), mark);
}

KivoWordMarker noMarker(KivoStatus &status, KivoMessageId message) {
  status = KivoStatus(1, message);
  return KivoWordMarker();
}

} // namespace

KivoWordMarker commentMarkAtSelection(KivoStatus &status) {
  const KivoString mark = getSelectedCommentMark();
  if (mark.isEmpty()) {
    return noMarker(status, kMsgNoMarkerAtSelection);
  }
  return markerReadAt(status, currentSelectionStart(), mark);
}

KivoWordMarker previousCommentMark(KivoStatus &status) {
  const long mark = getLastCommentPositionBefore();
  if (mark < 0) {
    return noMarker(status, kMsgNoFurtherMarker);
  }
  // The selection must stand on the mark first, since both arguments of the read below are taken
  // from it.
  setSelectionRange(mark, mark);
  status = okStatus();
  return markerReadAt(status, currentSelectionStart(), getSelectedCommentMark());
}

KivoWordMarker nextAnnotationMark(KivoStatus &status) {
  if (!nextAnnotation()) {
    return noMarker(status, kMsgNoFurtherMarker);
  }
  // Taken before the one-word step below, which may move the selection off the place
  // nextAnnotation reached.
  const long position = currentSelectionStart();
  KivoString mark = getSelectedCommentMark();
  if (mark.isEmpty()) {
    moveEndAndCollapse(host::word::automation::wdWord, 1);
    mark = getSelectedCommentMark();
  }
  return markerReadAt(status, position, mark);
}
