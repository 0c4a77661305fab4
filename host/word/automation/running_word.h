// The engine started in this process as the running Word: its Application registered in the
// running-object table under Word's class (so GetActiveObject finds it), its main window made,
// and the engine made the one the C API dispatches to. The host program and the tests that
// host the engine start it; "Word is not running" is a RunningWord revoked or never started.
#pragma once

#include "host/com/com_ptr.h"
#include "host/word/automation/word_engine.h"
#include "host/word/interfaces/word_object_model.h"

#include <memory>

namespace host::word::automation {

class RunningWord {
public:
  RunningWord();
  ~RunningWord();
  RunningWord(const RunningWord &) = delete;
  RunningWord &operator=(const RunningWord &) = delete;

  const ComPtr<Application> &application() const { return application_; }
  WordEngine &engine() const { return *engine_; }
  const std::shared_ptr<WordEngine> &sharedEngine() const { return engine_; }

  // Takes the Application out of the running-object table; the engine stays usable.
  void revoke();
  bool registered() const { return registration_ != 0; }

private:
  std::shared_ptr<WordEngine> engine_;
  ComPtr<Application> application_;
  DWORD registration_ = 0;
};

// The engine of the running Word of this process; null when none runs.
std::shared_ptr<WordEngine> runningEngine();

} // namespace host::word::automation
