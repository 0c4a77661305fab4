/*
 * Pins down the texts that QX_Exception and its named kinds produce, and where they go. Cases are
 * built from a kind, a "who" and an entry of QX_ErrorMessage, then reported to standard error and
 * compared whole. Further tests cover the length limit on stored texts, the silence of QX_Check,
 * and Abort, which has to run as a death test because it ends the process.
 */
#include "kivo/foundation/qx/qx_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The capture must start before Report runs, and fetching the captured text also ends it, so calls
// can follow one another but cannot be nested.
std::string reportOf(const QX_Exception &exception) {
  testing::internal::CaptureStderr();
  exception.Report();
  return testing::internal::GetCapturedStderr();
}

TEST(QxCore, ReportsNameWhoAndWhatWithoutALineEnd) {
  struct Case {
    QX_Exception exception;
    const char *report;
  };
  const std::vector<Case> cases = {
      {QX_RangeError("QX_TUnbounded::Remove", QX_ErrorMessage[QX_OutOfRange]),
       "Range_Error (who: QX_TUnbounded::Remove, what: index is out of range)"},
      {QX_Underflow("QX_TUnbounded::First", QX_ErrorMessage[QX_IsEmpty]),
       "Underflow (who: QX_TUnbounded::First, what: object is empty)"},
      {QX_StorageError("QX_TLiterals", QX_ErrorMessage[QX_StorageExhausted]),
       "Storage_Error (who: QX_TLiterals, what: free storage exhausted)"},
      {QX_IsNull("QX_TSingleList::Head", QX_ErrorMessage[QX_ObjectIsNull]),
       "Is_Null (who: QX_TSingleList::Head, what: object is null)"},
      {QX_IllegalPattern("QX_TREPatternMatch::BuildPattern", QX_ErrorMessage[QX_BadPattern]),
       "Illegal_Pattern (who: QX_TREPatternMatch::BuildPattern, what: illegal pattern)"},
      {QX_Exception("Lexical_Error", "QX_DigitValue", QX_ErrorMessage[QX_NotANumber]),
       "Lexical_Error (who: QX_DigitValue, what: string does not denote a valid number)"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(reportOf(c.exception), c.report);
}

TEST(QxCore, TextsKeepAtMostSixtyThreeCharactersAndChecksAreInert) {
  // Of the 100 characters passed in, the first 63 are expected back from Who, while the short What
  // text comes back whole.
  const std::string longWho(100, 'w');
  const QX_Exception exception("Math_Error", longWho.c_str(), QX_ErrorMessage[QX_TooLarge]);
  EXPECT_EQ(std::string(exception.Who()), longWho.substr(0, 63));
  EXPECT_STREQ(exception.What(), "object is too large");
  EXPECT_STREQ(QX_ErrorMessage[QX_IsReferenced], "object is referenced and cannot be destroyed");
  EXPECT_STREQ(QX_ErrorMessage[QX_TooSmall], "object is too small");

  testing::internal::CaptureStderr();
  // The condition is false and still nothing may be written, and control has to come back for the
  // next line to run.
  QX_Check(false, exception);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(QxCoreDeathTest, AbortWritesTheReportAndStops) {
  // The expected text is a regular expression, so the parentheses are escaped. Abort puts
  // "EXCEPTION: " before the text that Report writes alone.
  EXPECT_DEATH(QX_Underflow("QX_TStack::Pop", QX_ErrorMessage[QX_IsEmpty]).Abort(),
               "EXCEPTION: Underflow \\(who: QX_TStack::Pop, what: object is empty\\)");
}

} // namespace
