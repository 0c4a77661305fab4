/*
 * Shows messages, given as text or by id, and returns the button pressed. The info, warning, error
 * and question functions pick a fixed icon and button set and call showMessage, which loads the
 * text and fills the inserts when it was given an id. Every path ends in showBox, which finds the
 * owner window and loads the caption anew for each box. The functions keep no state of their own.
 */
#include "kivo/foundation/message_boxes.h"

#include "host/ui/message_box.h"
#include "kivo/foundation/messages.h"

#include <optional>

namespace {

using namespace host::ui;

// The first three types offer only OK, so their answer carries no choice. The question type needs
// the Yes and No buttons, because askYesNo compares the answer with IDYES.
constexpr UINT infoType = MB_ICONINFORMATION | MB_OK;
constexpr UINT warningType = MB_ICONWARNING | MB_OK;
constexpr UINT errorType = MB_ICONERROR | MB_OK;
constexpr UINT questionType = MB_ICONQUESTION | MB_YESNO;
// Fills the last parameter of showMessage, which its overloads leave unnamed and do not read.
constexpr int noHelp = -1;

// The id goes to the box along with the finished text; it is empty for a text that did not come
// from the message table.
int showBox(const KivoString &text, unsigned type, std::optional<UINT> id) {
  // A hidden Word window is made visible first, so that the box has a visible owner.
  HWND owner = GetActiveWindow();
  ShowWindow(owner, SW_SHOW);
  return MessageBox(owner, text.str(), messageCaption().str(), type, id);
}

} // namespace

int showMessage(const KivoString &text, unsigned type, int) {
  return showBox(text, type, std::nullopt);
}

// Loads the text without looking for placeholders, so a "%1" in the message would be shown as it
// stands.
int showMessage(KivoMessageId id, unsigned type, int) { return showBox(loadString(id), type, id); }

// With a single insert, a "%2" in the message appears as "?"; use the overload with two inserts
// for such a text.
int showMessage(KivoMessageId id, const KivoString &insert1, unsigned type, int) {
  return showBox(loadString(id, insert1), type, id);
}

int showMessage(KivoMessageId id, const KivoString &insert1, const KivoString &insert2,
                unsigned type, int) {
  return showBox(loadString(id, insert1, insert2), type, id);
}

// Shows the box on every call. No setting is read here, so the caller must decide whether debug
// output is wanted.
int showDebugMessage(const KivoString &text, unsigned type) {
  return showMessage(text, type, noHelp);
}

int infoMessage(const KivoString &text) { return showMessage(text, infoType, noHelp); }
// Message constants have the type KivoMessageId and so match this overload exactly, while a
// literal text converts to KivoString and takes the one above.
int infoMessage(KivoMessageId id) { return showMessage(id, infoType, noHelp); }
int infoMessage(KivoMessageId id, const KivoString &insert1) {
  return showMessage(id, insert1, infoType, noHelp);
}
int infoMessage(KivoMessageId id, const KivoString &insert1, const KivoString &insert2) {
  return showMessage(id, insert1, insert2, infoType, noHelp);
}

int warningMessage(const KivoString &text) { return showMessage(text, warningType, noHelp); }
int warningMessage(KivoMessageId id) { return showMessage(id, warningType, noHelp); }
int warningMessage(KivoMessageId id, const KivoString &insert1) {
  return showMessage(id, insert1, warningType, noHelp);
}
int warningMessage(KivoMessageId id, const KivoString &insert1, const KivoString &insert2) {
  return showMessage(id, insert1, insert2, warningType, noHelp);
}

int errorMessage(const KivoString &text) { return showMessage(text, errorType, noHelp); }
int errorMessage(KivoMessageId id) { return showMessage(id, errorType, noHelp); }
int errorMessage(KivoMessageId id, const KivoString &insert1) {
  return showMessage(id, insert1, errorType, noHelp);
}
int errorMessage(KivoMessageId id, const KivoString &insert1, const KivoString &insert2) {
  return showMessage(id, insert1, insert2, errorType, noHelp);
}

// Any answer other than Yes counts as no, so a caller cannot tell No from a box that returned some
// other code.
bool askYesNo(const KivoString &text) { return showMessage(text, questionType, noHelp) == IDYES; }
bool askYesNo(KivoMessageId id) { return showMessage(id, questionType, noHelp) == IDYES; }
bool askYesNo(KivoMessageId id, const KivoString &insert1) {
  return showMessage(id, insert1, questionType, noHelp) == IDYES;
}
bool askYesNo(KivoMessageId id, const KivoString &insert1, const KivoString &insert2) {
  return showMessage(id, insert1, insert2, questionType, noHelp) == IDYES;
}
