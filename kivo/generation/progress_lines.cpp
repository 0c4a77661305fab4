/*
 * Polls a progress window for a cancel and sends it shortened lines; both functions accept a null
 * window.
 */
#include "kivo/generation/progress_lines.h"

#include "kivo/generation/generation_services.h"

#include <iostream>

bool pollCancelled(KivoProgress *progress, int &cancelled) {
  // Once cancelled is nonzero the window is not asked again, so a later answer cannot undo the
  // cancel.
  if (cancelled == 0 && progress != nullptr) {
    KivoStatus status;
    if (progress->isCancelled(status)) {
      cancelled = 1;
    }
  }
  return cancelled != 0;
}

void reportCut(KivoProgress *progress, const KivoString &text, int limit, const char *caller) {
  if (progress == nullptr) {
    return;
  }
  KivoString shown = text;
  if (shown.length() > limit) {
    shown.deleteFrom(limit);
  }
  KivoStatus status;
  progress->report(shown, status, 0);
  if (!status.isOk()) {
    std::cerr << caller << "::logProgress: Put_Input_Block: failed" << std::endl
              << "    Error: " << status.getMessage() << std::endl;
  }
}
