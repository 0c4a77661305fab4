/*
 * Forwards progress steps to a single replaceable display and drops them while none is set.
 */
#include "host/ui/progress_display.h"

namespace host::ui {

namespace {

ProgressDisplay &display() {
  static ProgressDisplay shown;
  return shown;
}

void show(const std::string &text, int position, bool now) {
  // Calling an empty std::function would throw std::bad_function_call, hence the test.
  if (display())
    display()(text, position, now);
}

} // namespace

void SetProgressDisplay(ProgressDisplay shown) { display() = std::move(shown); }

void ShowProgress(const std::string &text, int position) { show(text, position, false); }

void ShowProgressNow(const std::string &text, int position) { show(text, position, true); }

void EndProgress() { ShowProgress(std::string(), -1); }

} // namespace host::ui
