/*
 * Registers a factory that makes a new KivoWindowProgress on each call.
 */
#include "kivo/shell/shell_progress.h"

#include "kivo/edit/progress_window.h"

void installShellProgress() {
  installProgressFactory([] { return std::make_unique<KivoWindowProgress>(); });
}
