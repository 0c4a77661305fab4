/*
 * Keeps the WordAPI layer's shared state in file-level variables and gives access to it through
 * small functions. The error texts are built from the last result that setWordLastResult stored.
 */
#include "kivo/word/capi/word_api_state.h"

#include "host/ui/message_box.h"
#include "kivo/foundation/alerts.h"
#include "kivo/foundation/messages.h"

#include <iostream>
#include <string>

namespace {

short lastResult = 0;
bool busyMessageShown = false;
KivoString errorText;
bool traceErrors = false;

} // namespace

short wordLastResult() { return lastResult; }
void setWordLastResult(short result) { lastResult = result; }

void reportWordBusyOnce(short result) {
  if (result != kWordBusyResult || busyMessageShown) {
    return;
  }
  // Set before the box opens, so a busy result arriving while it is up cannot open a second one.
  busyMessageShown = true;
  host::ui::MessageBeep(host::ui::MB_ICONEXCLAMATION);
  host::ui::MessageBox(wordWindowHandle(), loadString(kMsgWordBusy).str(), messageCaption().str(),
                       host::ui::MB_TASKMODAL | host::ui::MB_ICONSTOP, kMsgWordBusy);
}

KivoString wordLastErrorText() {
  return KivoString("Last Word error was #" + std::to_string(lastResult));
}

void wordReportError(const KivoString &callerText) {
  // The number is copied into the text now, so the result must still be that of the failed call;
  // later results do not alter the stored text. It is kept even when tracing is off.
  errorText = KivoString("Internal error in WordAPI, got error number " +
                         std::to_string(lastResult) + " during call to " + callerText.str() + ".");
  if (traceErrors) {
    std::clog << errorText.str() << std::endl;
  }
}

KivoString wordErrorText() { return errorText; }
void wordTraceErrorsOn() { traceErrors = true; }
void wordTraceErrorsOff() { traceErrors = false; }
bool wordTracingErrors() { return traceErrors; }

KivoString wordHostApplicationName() { return KivoString("MS Word"); }
