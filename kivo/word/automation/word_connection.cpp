/*
 * Looks up the Word instance already running and keeps its application interface in one global
 * that getWordApplication hands out.
 */
#include "kivo/word/automation/word_connection.h"

#include "host/com/initialize.h"
#include "host/com/running_objects.h"
#include "host/word/interfaces/word_calls.h"

using namespace host::com;
using namespace host::word::automation;

ComPtr<Application> wordApplication;

int connectToWord() {
  OleInitialize(nullptr);
  try {
    // Dropped first, so a failed reconnect leaves null rather than the earlier connection.
    wordApplication.reset();
    ComPtr<IUnknown> running;
    if (FAILED(GetActiveObject(CLSID_WordApplication, nullptr, running.put()))) {
      return 0;
    }
    if (FAILED(running.queryInterface(wordApplication))) {
      return 0;
    }
  } catch (...) {
    // Whatever went wrong, a missing application is reported below.
  }
  // An exception above leads here with null, while the two plain failures have already returned 0.
  if (!wordApplication) {
    raiseComError(E_POINTER);
  }
  wordCall(wordApplication, &Application::put_Visible, VARIANT_TRUE);
  return 1;
}

ComPtr<Application> getWordApplication() { return wordApplication; }
