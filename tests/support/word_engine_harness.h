// The word engine hosted by a test program: started in-process as the running Word (found by
// GetActiveObject on Word's class), with the program exporting the C API entry
// "wdCommandDispatch" as the host program does. Tests get the Application and the engine.
#pragma once

#include "host/word/automation/running_word.h"
#include "host/word/capi/command_dispatch.h"
#include "host/word/interfaces/word_calls.h"
#include "host/word/interfaces/word_object_model.h"

namespace kivo_test {

class WordEngineHarness {
public:
  WordEngineHarness() = default;

  const host::com::ComPtr<host::word::automation::Application> &application() const {
    return word_.application();
  }
  host::word::automation::WordEngine &engine() const { return word_.engine(); }
  // "Word is not running": the Application leaves the running-object table.
  void stopRunning() { word_.revoke(); }

private:
  host::word::automation::RunningWord word_;
};

// The C API entry as the add-in finds it: by name among the program's exports.
host::word::capi::WordCommandDispatch exportedCommandDispatch();

} // namespace kivo_test
