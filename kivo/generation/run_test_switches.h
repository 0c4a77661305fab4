// The switches tests set in the environment, read once a run: each sends the run down a road no
// document leads to, so that a test can compare two roads or meet a fault.
#pragma once

#include <string>

struct KivoRunTestSwitches {
  // KIVO_FILLED_COPY=refuse: every region goes pair by pair, so that the two roads' reports can
  // be compared.
  bool filledCopyRefused = false;
  // KIVO_FAIL_IN_RESTORE: the restore of the table regions throws once it has changed the
  // document.
  bool restoreFails = false;
  // KIVO_REPORT_MARK_LOST=initials: the check of a report made in place reads it without its
  // last mark of those initials, as if the run had not written it.
  std::string lostReportMark;
  // KIVO_REPORT_ROW_CHANGED=cell|text: the check of a report made in place reads the last
  // record's region of a table as if the run had written its first row with one more cell, or
  // had made its rows text.
  std::string changedReportRow;

  [[nodiscard]] static KivoRunTestSwitches fromEnvironment();
};
