/*
 * Checks a stack of named timing accounts, whose report goes to standard output and whose
 * complaints go to standard error, and the arithmetic and text forms of time values. The accounts
 * are state shared by all callers and driven by free functions, so tests call resetAccounts()
 * first and capture the streams to see what was written. Measured times differ from run to run, so
 * the report is checked by its names, order, widths and number formats, not by its figures.
 */
#include "kivo/foundation/platform/time_value.h"
#include "kivo/foundation/platform/timing_accounts.h"
#include "kivo/foundation/text_utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

std::vector<std::string> linesOf(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// A right-aligned number cell: blanks, digits, a point and the given count of decimals, then
// the ending.
bool isNumberCell(const std::string &cell, int decimals, const std::string &ending) {
  // For " 25.00%" with two decimals, the number left is "25.00" with its point at 2, and 5 - 2 - 1
  // = 2 digits follow it. Only leading blanks are skipped, so a blank inside the number is refused
  // by the character check, and so is a number that starts with its point.
  const std::size_t start = cell.find_first_not_of(' ');
  if (start == std::string::npos || !cell.ends_with(ending))
    return false;
  const std::string number = cell.substr(start, cell.size() - start - ending.size());
  const std::size_t point = number.find('.');
  return point != std::string::npos && point > 0 &&
         number.size() - point - 1 == static_cast<std::size_t>(decimals) &&
         number.find_first_not_of("0123456789.") == std::string::npos &&
         number.find('.', point + 1) == std::string::npos;
}

std::string reportText() {
  testing::internal::CaptureStdout();
  reportAccounts();
  return testing::internal::GetCapturedStdout();
}

TEST(TimingAccounts, ColumnsArePaddedAndNeverCut) {
  const struct {
    const char *text;
    int width;
    bool right;
    const char *printed;
  } cases[] = {
      {"ab", 5, false, "ab   "},        {"ab", 5, true, "   ab"}, {"abcde", 5, true, "abcde"},
      {"abcdefg", 5, false, "abcdefg"}, {"", 3, true, "   "},
  };
  for (const auto &c : cases) {
    testing::internal::CaptureStdout();
    printColumn(c.text, c.width, c.right);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.text;
  }
}

TEST(TimingAccounts, TheReportListsEveryAccountInTableOrder) {
  resetAccounts();
  pushAccount("Generation");
  pushAccount("RepeatEvaluation");
  popAccount();
  switchAccount("Post-Generation");
  switchAccount(KivoString(std::string(40, 'L')));
  stopAccountClock();
  const std::vector<std::string> lines = linesOf(reportText());
  // One heading, four accounts and the total: an account stays in the report after it is popped or
  // switched away from.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines.front(),
            "ACCOUNT                                 ELAPSED    (%)        CPU    (%)");

  // Name in 36 (a longer one runs on), then seconds in 11, share in 7, seconds in 11, share in 7.
  std::vector<std::pair<std::uint32_t, std::string>> names;
  // The bounds leave out the heading at 0 and the total at the end.
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string &line = lines[i];
    ASSERT_GE(line.size(), 72u) << line;
    // The figures are cut from the end of the line because a long name pushes them to the right:
    // 40 letters give a line of 40 + 36 = 76.
    const std::string numbers = line.substr(line.size() - 36);
    EXPECT_TRUE(isNumberCell(numbers.substr(0, 11), 3, "")) << line;
    EXPECT_TRUE(isNumberCell(numbers.substr(11, 7), 2, "%")) << line;
    EXPECT_TRUE(isNumberCell(numbers.substr(18, 11), 3, "")) << line;
    EXPECT_TRUE(isNumberCell(numbers.substr(29, 7), 2, "%")) << line;
    std::string name = line.substr(0, line.size() - 36);
    // The padding has to go before hashing, as trailing blanks would give a different bucket.
    name.erase(name.find_last_not_of(' ') + 1);
    EXPECT_EQ(line.size(), std::max<std::size_t>(name.size(), 36) + 36) << line;
    // The divisor has to agree with the number of buckets in the account table, or the order check
    // below fails.
    names.emplace_back(hashString(KivoString(name)) % 31, name);
  }
  // Bucket by bucket; the order of names within one bucket is the table's.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                             [](const auto &a, const auto &b) { return a.first < b.first; }));
  std::vector<std::string> listed;
  for (const auto &named : names)
    listed.push_back(named.second);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"Generation", std::string(40, 'L'), "Post-Generation",
                                              "RepeatEvaluation"}));
  const std::string &total = lines.back();
  ASSERT_EQ(total.size(), 72u) << total;
  EXPECT_EQ(total.substr(0, 36), "TOTAL" + std::string(31, ' '));
  EXPECT_TRUE(isNumberCell(total.substr(36, 11), 3, "")) << total;
  // The total has no share of its own; dashes fill the same seven columns.
  EXPECT_EQ(total.substr(47, 7), "    ---");
  EXPECT_TRUE(isNumberCell(total.substr(54, 11), 3, "")) << total;
  EXPECT_EQ(total.substr(65, 7), "    ---");
}

TEST(TimingAccounts, WarningsAndErrorsOnStandardError) {
  resetAccounts();
  testing::internal::CaptureStderr();
  popAccount();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "*** Timer Error (popAccount). Stack is empty\n");
  // The failed pop created no account, so only the heading and the total are printed.
  EXPECT_EQ(linesOf(reportText()).size(), 2u);

  // The warning goes by the last push and not by the current account: after "push A", "switch B"
  // another "push A" still warns, while "switch A" before "push A" does not. A pop in between
  // clears it.
  const struct {
    std::vector<std::string> steps;
    const char *errors;
  } cases[] = {
      {{"push A", "push A"}, "*** Timer Warning: (pushAccount). Pushed same account twice\n"},
      {{"push A", "pop", "push A"}, ""},
      {{"push A", "switch B", "push A"},
       "*** Timer Warning: (pushAccount). Pushed same account twice\n"},
      {{"switch A", "push A"}, ""},
  };
  for (const auto &c : cases) {
    resetAccounts();
    testing::internal::CaptureStderr();
    for (const std::string &step : c.steps) {
      // The account name starts after "push " (5 characters) or "switch " (7); a step that is
      // neither a pop nor a push is taken as a switch.
      if (step == "pop")
        popAccount();
      else if (step.starts_with("push "))
        pushAccount(KivoString(step.substr(5)));
      else
        switchAccount(KivoString(step.substr(7)));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.errors) << testing::PrintToString(c.steps);
  }
}

TEST(TimeValue, ArithmeticAndTexts) {
  KivoTimeValue a, b;
  a.setElapsed(1500);
  a.setTimes(90, 30);
  b.setElapsed(250);
  b.setTimes(30, 0);
  const KivoTimeValue sum = a + b;
  EXPECT_EQ(sum.getElapsed(), 1750);
  EXPECT_EQ(sum.getTimes().user, 120);
  EXPECT_EQ((sum - b), a);
  EXPECT_NE(sum, a);
  // Elapsed time is kept in thousandths of a second.
  EXPECT_EQ(a.getElapsedText(), "1.500");
  EXPECT_EQ(KivoTimeValue().getElapsedText(), "0.000");
  // CPU time counts sixtieths of a second over both figures: 90 + 30 = 120 gives 2.000. One tick
  // is 0.01666..., printed as 0.016, so the text is cut and not rounded.
  EXPECT_EQ(a.getCpuText(), "2.000");
  b.setTimes(1, 0);
  EXPECT_EQ(b.getCpuText(), "0.016");

  KivoTimeValue wrapped;
  wrapped.setElapsed(INT32_MAX);
  KivoTimeValue later = wrapped;
  // The sum goes past INT32_MAX, yet the difference must still be 1500, so an interval stays right
  // across the wrap.
  later += a;
  EXPECT_EQ((later - wrapped).getElapsed(), 1500);

  // A total of zero or less gives 0.00% instead of a division.
  const struct {
    float part, total;
    const char *text;
  } shares[] = {{1, 4, "25.00%"}, {1, 3, "33.33%"}, {5, 0, "0.00%"}, {5, -1, "0.00%"}};
  for (const auto &s : shares)
    EXPECT_EQ(percentText(s.part, s.total), s.text);
}

} // namespace
