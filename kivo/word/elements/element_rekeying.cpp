// Rewriting the commands of existing markers: new texts, and new keywords for another command.
#include "kivo/word/elements/word_element_body.h"

#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/master_text.h"
#include "kivo/word/services/comment_insertion.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/word_edit_bracket.h"

void KivWordGenericKivoElement::setCommandText(KivoStatus &status, const KivoString &text) {
  KivoWordEdit edit;
  setCommentTextAt(status, getStartPosition(), text);
  if (!isConnector()) {
    setCommentTextAt(status, getEndPosition(), text);
  }
  edit.close();
}

void KivWordGenericKivoElement::rewriteMasterAndRepeat(KivoStatus &status,
                                                       const KivoString &repeatText) {
  KivoWordEdit edit;
  setCommandText(status, rewrittenMasterText(repeatText, getCommandText()));
  KivWordGenericKivoElement repeat(*this);
  repeat.moveToLastChild(status);
  // Only the REPEAT of the pair takes the text; a MASTER that lost it must not pass its text on
  // to whatever else it holds, nor a failed walk to the comment at the document's start.
  if (status.isOk() && repeat.isReplicator()) {
    repeat.setCommandText(status, repeatText);
  }
  edit.close();
}

void KivWordGenericKivoElement::rekeyMarkers(KivoStatus &status, int kind, const KivoString &text) {
  KivoWordEdit edit;
  rewriteMarkerComment(status, getEndPosition(), kind, kEndMarker, text);
  rewriteMarkerComment(status, getStartPosition(), kind, kStartMarker, text);
  kind_ = kind;
  commandText_ = text;
  edit.close();
}

void KivWordGenericKivoElement::rekeyOuterMarkers(KivoStatus &status, int kind,
                                                  const KivoString &text) {
  KivoWordEdit edit;
  rewriteMarkerComment(status, getEndPosition() - 2, kind, kEndMarker, text);
  rewriteMarkerComment(status, getStartPosition(), kind, kStartMarker, text);
  moveLeftChars(1, 0);
  edit.close();
}
