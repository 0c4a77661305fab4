// The progress of generation as start-up installs it: the progress window, whose texts and
// positions also go to the platform's progress display.
#pragma once

// Makes generation's progress reporter a KivoWindowProgress.
void installShellProgress();
