// The progress of generation as start-up installs it: the progress window, and each text and
// position also goes to the platform's progress display, where the host program shows it to a
// person at a terminal.
#pragma once

#include "kivo/edit/progress_window.h"

class KivoShellProgress : public KivoWindowProgress {
public:
  void setText(const KivoString &text) override;
  void report(const KivoString &text, KivoStatus &status, int position) override;
  void stop(KivoStatus &status) override;
};

// Makes generation's progress reporter a KivoShellProgress.
void installShellProgress();
