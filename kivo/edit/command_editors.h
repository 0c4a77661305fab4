// The command editors the launcher runs (OPEN, DISPLAY, REPEAT, LIMIT and the OMIT and
// OTHERWISE insertion of the LIMIT editor). Each is a hook that answers true when the user
// confirmed; the issues that build the editors set their hooks. Until then a hook fails as an
// unexpected error, which the entry points show as the generic failure.
#pragma once

#include "host/ui/cwnd.h"

#include <functional>

struct KivoCommandEditors {
  // mode 0 normal, 1 prompt, 2 prompt without Cancel.
  std::function<bool(int mode, host::ui::CWnd *parent)> editOpen;
  std::function<bool(host::ui::CWnd *parent)> editDisplay;
  std::function<bool(host::ui::CWnd *parent)> editRepeat;
  std::function<bool(host::ui::CWnd *parent)> editLimit;
  // alternative 1 OMIT, 0 OTHERWISE; no dialog is shown.
  std::function<bool(int alternative)> insertAlternative;
};

// The hooks in use; installCommandEditors(KivoCommandEditors()) puts back the defaults.
[[nodiscard]] KivoCommandEditors &commandEditors();
void installCommandEditors(KivoCommandEditors editors);
