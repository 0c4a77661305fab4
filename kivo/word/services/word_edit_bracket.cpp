#include "kivo/word/services/word_edit_bracket.h"

#include "kivo/foundation/kivo_status.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/services/user_initials.h"
#include "kivo/word/services/view_savers.h"
#include "kivo/word/services/word_application_helpers.h"
#include "kivo/word/services/word_window_lock.h"

#include <array>
#include <exception>

namespace {

int depth = 0;

// The working-state steps of the outermost open, in order; a restore is due for the steps taken.
enum BeginStep {
  kClosePane,
  kCaptureSelection,
  kLockWindow,
  kShowAll,
  kFieldCodes,
  kSaveInterval,
  kNormalView,
  kPropertiesPrompt,
  kSaveFormat,
  kDocumentMap,
  kAllSteps
};

// Runs every restore that is due, each even when an earlier one failed; answers the first error.
class RestoreRun {
public:
  template <class Restore> void step(bool due, Restore &&restore) {
    if (!due) {
      return;
    }
    try {
      restore();
    } catch (...) {
      if (!first_) {
        first_ = std::current_exception();
      }
    }
  }
  void raiseFirstError() const {
    if (first_) {
      std::rethrow_exception(first_);
    }
  }

private:
  std::exception_ptr first_;
};

// Undoes the steps that were taken, in the order the close of a bracket restores them.
void restoreWorkingState(RestoreRun &run, int stepsTaken) {
  run.step(stepsTaken > kShowAll, restoreShowAll);
  run.step(stepsTaken > kFieldCodes, restoreFieldCodes);
  run.step(stepsTaken > kPropertiesPrompt, restorePropertiesPrompt);
  run.step(stepsTaken > kSaveInterval, restoreAutoSaveInterval);
  run.step(stepsTaken > kSaveFormat, restoreDefaultSaveFormat);
  run.step(stepsTaken > kDocumentMap, restoreDocumentMap);
  run.step(stepsTaken > kLockWindow, [] { enableWordWindowUpdates(1); });
}

void captureSelection() {
  KivoStatus status;
  saveSelectionRange(status);
}

void lockWindow() { enableWordWindowUpdates(0); }

// Indexed by BeginStep.
constexpr std::array<void (*)(), kAllSteps> kBeginSteps = {
    closeSpecialPane,      captureSelection,      lockWindow,    saveAndSetShowAll,
    saveAndShowFieldCodes, saveAutoSaveInterval,  setNormalView, saveAndClearPropertiesPrompt,
    saveDefaultSaveFormat, saveAndHideDocumentMap};

void enterWorkingState() {
  int stepsTaken = 0;
  try {
    for (; stepsTaken < kAllSteps; ++stepsTaken) {
      kBeginSteps[stepsTaken]();
    }
  } catch (...) {
    // The error that stopped the open is the one to report; the undo's own errors are not.
    RestoreRun undo;
    restoreWorkingState(undo, stepsTaken);
    throw;
  }
}

} // namespace

void beginWordEdit() {
  if (depth == 0) {
    enterWorkingState();
  }
  ++depth;
}

int endWordEdit(int restoreSelection, int restoreCursor) {
  --depth;
  if (depth < 0) {
    depth = 0;
    return -1;
  }
  if (depth > 0) {
    return depth;
  }
  RestoreRun run;
  restoreWorkingState(run, kAllSteps);
  KivoStatus status;
  run.step(true, [&] { restoreUserInitials(status); });
  if (restoreSelection != 0) {
    run.step(true, [&] { restoreSavedSelection(status); });
  } else if (restoreCursor != 0) {
    run.step(true, [&] { restoreCursorAtSavedStart(status); });
  }
  run.raiseFirstError();
  return depth;
}

int wordEditDepth() { return depth; }

KivoWordEdit::KivoWordEdit(int restoreSelection, int restoreCursor)
    : restoreSelection_(restoreSelection), restoreCursor_(restoreCursor) {
  beginWordEdit();
  open_ = true;
}

void KivoWordEdit::setClosingFlags(int restoreSelection, int restoreCursor) {
  restoreSelection_ = restoreSelection;
  restoreCursor_ = restoreCursor;
}

int KivoWordEdit::close() {
  open_ = false;
  return endWordEdit(restoreSelection_, restoreCursor_);
}

void KivoWordEdit::closeIfOpen() {
  if (open_) {
    close();
  }
}
