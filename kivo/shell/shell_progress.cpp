#include "kivo/shell/shell_progress.h"

#include "host/ui/progress_display.h"

void KivoShellProgress::setText(const KivoString &text) {
  KivoWindowProgress::setText(text);
  host::ui::ShowProgress(text.str(), 0);
}

void KivoShellProgress::report(const KivoString &text, KivoStatus &status, int position) {
  KivoWindowProgress::report(text, status, position);
  host::ui::ShowProgress(text.str(), position);
}

void KivoShellProgress::stop(KivoStatus &status) {
  KivoWindowProgress::stop(status);
  host::ui::EndProgress();
}

void installShellProgress() {
  installProgressFactory([] { return std::make_unique<KivoShellProgress>(); });
}
