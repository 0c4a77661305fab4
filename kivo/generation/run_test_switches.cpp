/*
 * Reads the run's test switches from environment variables, two as flags and two as raw text.
 */
#include "kivo/generation/run_test_switches.h"

#include <cstdlib>

namespace {

std::string environmentText(const char *name) {
  const char *value = std::getenv(name);
  // An unset variable gives null, which a std::string must not be built from.
  return value != nullptr ? value : "";
}

} // namespace

KivoRunTestSwitches KivoRunTestSwitches::fromEnvironment() {
  KivoRunTestSwitches switches;
  switches.filledCopyRefused = environmentText("KIVO_FILLED_COPY") == "refuse";
  // Any non-empty value counts, even 0.
  switches.restoreFails = !environmentText("KIVO_FAIL_IN_RESTORE").empty();
  switches.lostReportMark = environmentText("KIVO_REPORT_MARK_LOST");
  switches.changedReportRow = environmentText("KIVO_REPORT_ROW_CHANGED");
  return switches;
}
