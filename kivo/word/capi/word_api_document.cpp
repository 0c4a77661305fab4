/*
 * Handles documents, windows, bookmarks, revision marking and pictures through numbered Word
 * commands. Getters ask for an out field or a function result, while setters return nothing or the
 * dispatch result. The helpers at the top supply wordOpenDocument with parts of a document's name
 * and tell it whether a window already shows the document. They run commands of their own on the
 * shared buffer, so their results are taken before the next call is built.
 */
#include "kivo/word/capi/word_api_document.h"

#include "host/ui/message_box.h"
#include "kivo/foundation/alerts.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/text_utilities.h"
#include "kivo/word/capi/word_api_call.h"
#include "kivo/word/capi/word_api_state.h"

#include <string>

namespace {

// The three bookmark operations are one command; the field set to 1 picks the action, and the
// other two are not sent.
void bookmarkCommand(const KivoString &name, int actionField) {
  WordApiCall::statement(168).textIn(1, name).shortIn(actionField, 1).run();
}

// The text command 33165 gives for a document name and a part number.
KivoString documentNamePart(const KivoString &name, short part) {
  WordApiCall call = WordApiCall::functionText(33165, kLongTextSize);
  call.textParam(name).shortParam(part).run();
  return call.textResult();
}

KivoString windowName(short index) {
  WordApiCall call = WordApiCall::functionText(32954, kLongTextSize);
  call.shortParam(index).run();
  return call.textResult();
}

bool isOpenInAWindow(const KivoString &name) {
  KivoString wanted = toUpper(name);
  short windows = shortFunction(32953);
  for (short index = 1; index <= windows; ++index) {
    // Case is ignored, but the whole text must match: C:\A.DOC equals c:\a.doc and not a.doc.
    if (toUpper(windowName(index)).str() == wanted.str()) {
      return true;
    }
  }
  return false;
}

} // namespace

void wordGetWindowHandle() {
  WordApiCall call = WordApiCall::functionLong(33249);
  call.run();
  setWordWindowHandle(static_cast<host::win32::HWND>(call.longResult()));
}

void wordBookmarkAdd(const KivoString &name) { bookmarkCommand(name, 152); }
void wordBookmarkDelete(const KivoString &name) { bookmarkCommand(name, 645); }
void wordBookmarkGoTo(const KivoString &name) { bookmarkCommand(name, 11); }

// Returns the dispatch result, whereas wordGetMarkRevisions returns the flag itself.
short wordSetMarkRevisions(short flag) {
  return WordApiCall::statement(197).shortIn(208, flag).run();
}

short wordGetMarkRevisions() {
  WordApiCall call = WordApiCall::statement(197);
  call.shortOut(208).run();
  return call.outShort(208);
}

short wordGetOption342() {
  WordApiCall call = WordApiCall::statement(209);
  call.shortOut(342).run();
  return call.outShort(342);
}

short wordSetOption342(short value) {
  return WordApiCall::statement(209).shortIn(342, value).run();
}

// view is itself a command number, run as a function here to read the state and as a statement in
// wordRestoreViewState.
short wordGetViewState(short view) { return shortFunction(view); }

void wordRestoreViewState(short view) { WordApiCall::statement(view).run(); }

KivoString wordGetDocumentsPath() {
  WordApiCall call = WordApiCall::statement(225);
  call.textIn(406, "DOC-PATH").textOut(313, kLongTextSize).run();
  return call.outText(313);
}

short wordGetWindowCount() { return shortFunction(32826); }

void wordNextWindow() { WordApiCall::statement(22).run(); }

void wordRunNamedCommand(const KivoString &name) {
  WordApiCall::statement(215).textIn(1, name).shortIn(501, 1).run();
}

void wordSetPictureSize(const KivoString &width, const KivoString &height) {
  WordApiCall call = WordApiCall::statement(187);
  call.shortIn(499, 1).textIn(565, width);
  // An empty height is left out, but an empty width is still sent.
  if (!height.isEmpty()) {
    call.textIn(566, height);
  }
  // Each crop field is set to zero, so a crop made earlier does not survive a new size.
  for (int cropField : {180, 182, 179, 181}) {
    call.textIn(cropField, "0.0");
  }
  call.run();
}

KivoString wordGetPictureField(short fieldId) {
  WordApiCall call = WordApiCall::statement(187);
  // Asks for the one field alone, with options 0 in place of the default 2.
  call.textOut(fieldId, 24).run(0);
  return call.outText(fieldId);
}

void wordSetPictureScaleAndCrop(const KivoString &scale, const KivoString &crop182,
                                const KivoString &crop181) {
  WordApiCall call = WordApiCall::statement(187);
  // One scale fills both fields; an empty crop below is left out rather than sent as zero.
  call.textIn(178, scale).textIn(177, scale);
  if (!crop182.isEmpty()) {
    call.textIn(182, crop182);
  }
  if (!crop181.isEmpty()) {
    call.textIn(181, crop181);
  }
  call.run();
}

int wordOpenDocument(const KivoString &name, bool check) {
  // IDYES is also the answer when no question was asked, so the caller gets it whenever command 84
  // was dispatched, whatever that command's own result.
  int answer = host::ui::IDYES;
  if (check) {
    // Asked before command 99 is built: every wrapper shares the one buffer.
    KivoString folder = documentNamePart(name, 5);
    WordApiCall::statement(99).textIn(1, "*.DOC").textIn(425, folder).run();
    if (isOpenInAWindow(name)) {
      answer = showMessage(kMsgDocumentAlreadyExists, documentNamePart(name, 3),
                           host::ui::MB_YESNOCANCEL | host::ui::MB_ICONEXCLAMATION, -1);
      if (answer != host::ui::IDYES) {
        return answer;
      }
    }
  }
  WordApiCall call = WordApiCall::statement(84);
  // Without a name, field 1 is left out and the command still runs.
  if (!name.isEmpty()) {
    call.textIn(1, name);
  }
  call.shortIn(597, 1).run();
  return answer;
}

bool wordIsReadOnly() {
  WordApiCall call = WordApiCall::functionText(32827, kLongTextSize);
  call.shortParam(0).run();
  // The search starts at the second character, so the marker counts only after some text:
  // "Report.doc (Read-Only)" matches at position 11, while the marker alone does not.
  return call.textResult().str().find("(Read-Only)", 1) != std::string::npos;
}
