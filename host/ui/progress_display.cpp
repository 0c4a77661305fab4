#include "host/ui/progress_display.h"

namespace host::ui {

namespace {

ProgressDisplay &display() {
  static ProgressDisplay shown;
  return shown;
}

} // namespace

void SetProgressDisplay(ProgressDisplay shown) { display() = std::move(shown); }

void ShowProgress(const std::string &text, int position) {
  if (display())
    display()(text, position);
}

void EndProgress() { ShowProgress(std::string(), -1); }

} // namespace host::ui
