#include "host/word/automation/running_word.h"

#include "host/com/running_objects.h"
#include "host/ui/top_level_windows.h"
#include "host/word/automation/objects.h"

namespace host::word::automation {

namespace {
std::weak_ptr<WordEngine> running;
}

std::shared_ptr<WordEngine> runningEngine() { return running.lock(); }

RunningWord::RunningWord() : engine_(std::make_shared<WordEngine>()) {
  application_ = makeApplication(engine_);
  engine_->commandApi.mainWindow =
      host::ui::CreateTopLevelWindow(utf8FromUtf16(engine_->application.caption));
  checkResult(RegisterActiveObject(application_.get(), CLSID_WordApplication, ACTIVEOBJECT_STRONG,
                                   &registration_));
  running = engine_;
}

RunningWord::~RunningWord() {
  revoke();
  // Sinks still connected to the application or to menu buttons hold objects that hold the
  // engine: letting go of them here ends the cycle.
  engine_->applicationEvents = nullptr;
  engine_->menuBar = makeStandardMenuBar();
  if (running.lock() == engine_) {
    running.reset();
  }
  host::ui::DestroyWindow(engine_->commandApi.mainWindow);
}

void RunningWord::revoke() {
  if (registration_ != 0) {
    RevokeActiveObject(registration_, nullptr);
    registration_ = 0;
  }
}

} // namespace host::word::automation
