#include "kivo/word/services/word_edit_bracket.h"

#include "kivo/foundation/kivo_status.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/services/user_initials.h"
#include "kivo/word/services/view_savers.h"
#include "kivo/word/services/word_application_helpers.h"
#include "kivo/word/services/word_window_lock.h"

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
  std::exception_ptr firstError() const { return first_; }

private:
  std::exception_ptr first_;
};

// Undoes the steps that were taken, in the order the close of a bracket restores them.
std::exception_ptr restoreWorkingState(int stepsTaken) {
  RestoreRun run;
  run.step(stepsTaken > kShowAll, restoreShowAll);
  run.step(stepsTaken > kFieldCodes, restoreFieldCodes);
  run.step(stepsTaken > kPropertiesPrompt, restorePropertiesPrompt);
  run.step(stepsTaken > kSaveInterval, restoreAutoSaveInterval);
  run.step(stepsTaken > kSaveFormat, restoreDefaultSaveFormat);
  run.step(stepsTaken > kDocumentMap, restoreDocumentMap);
  run.step(stepsTaken > kLockWindow, [] { enableWordWindowUpdates(1); });
  return run.firstError();
}

void enterWorkingState() {
  int stepsTaken = 0;
  try {
    KivoStatus status;
    closeSpecialPane();
    stepsTaken = kCaptureSelection;
    saveSelectionRange(status);
    stepsTaken = kLockWindow;
    enableWordWindowUpdates(0);
    stepsTaken = kShowAll;
    saveAndSetShowAll();
    stepsTaken = kFieldCodes;
    saveAndShowFieldCodes();
    stepsTaken = kSaveInterval;
    saveAutoSaveInterval();
    stepsTaken = kNormalView;
    setNormalView();
    stepsTaken = kPropertiesPrompt;
    saveAndClearPropertiesPrompt();
    stepsTaken = kSaveFormat;
    saveDefaultSaveFormat();
    stepsTaken = kDocumentMap;
    saveAndHideDocumentMap();
  } catch (...) {
    // The error that stopped the open is the one to report; the undo's own errors are not.
    restoreWorkingState(stepsTaken);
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
  std::exception_ptr first = restoreWorkingState(kAllSteps);
  RestoreRun run;
  KivoStatus status;
  run.step(true, [&] { restoreUserInitials(status); });
  if (restoreSelection != 0) {
    run.step(true, [&] { restoreSavedSelection(status); });
  } else if (restoreCursor != 0) {
    run.step(true, [&] { restoreCursorAtSavedStart(status); });
  }
  if (!first) {
    first = run.firstError();
  }
  if (first) {
    std::rethrow_exception(first);
  }
  return depth;
}

int wordEditDepth() { return depth; }

KivoWordEdit::KivoWordEdit(int restoreSelection, int restoreCursor)
    : restoreSelection_(restoreSelection), restoreCursor_(restoreCursor),
      exceptions_(std::uncaught_exceptions()) {
  beginWordEdit();
}

KivoWordEdit::~KivoWordEdit() noexcept(false) {
  if (!open_) {
    return;
  }
  if (std::uncaught_exceptions() > exceptions_) {
    try {
      close();
    } catch (...) {
      // The error already on its way is the one to report.
    }
  } else {
    close();
  }
}

void KivoWordEdit::setClosingFlags(int restoreSelection, int restoreCursor) {
  restoreSelection_ = restoreSelection;
  restoreCursor_ = restoreCursor;
}

int KivoWordEdit::close() {
  open_ = false;
  return endWordEdit(restoreSelection_, restoreCursor_);
}
