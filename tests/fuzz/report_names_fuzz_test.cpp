// Random document names and suffixes through report naming, and random values through the
// line-break search: a report never takes the name of the file it is made from, and splitting a
// value at its breaks loses no character.
#include "kivo/generation/generation_steps.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using kivo_fuzz::randomText;

TEST(ReportNamesFuzz, AReportNeverTakesTheNameOfItsSource) {
  std::mt19937 random(kivo_fuzz::seed(5108));
  const std::string alphabet = "Plan.RptPrev.docx:2 \xD0\x9E\xE5\xA0\xB1";
  for (int round = 0; round < kivo_fuzz::rounds(20000); ++round) {
    const std::string caption = randomText(random, alphabet, 20);
    const std::string document = caption.substr(0, random() % (caption.size() + 1));
    const std::string suffix = randomText(random, "RptOut.\xD0\x9E", 4);
    const KivoReportNames names = KivoGenerationSteps::planReportNames(caption, document, suffix);
    ASSERT_NE(names.reportName, names.previousName) << caption << " | " << suffix;
    ASSERT_EQ(names.templateName, names.previousName);
    if (suffix.empty()) {
      ASSERT_EQ(names.keptPrevious, 1);
    }
    if (names.keptPrevious == 0) {
      ASSERT_NE(names.reportName.str().find(suffix), std::string::npos);
    }
  }
}

TEST(ReportNamesFuzz, BreaksSplitAValueWithoutLosingCharacters) {
  std::mt19937 random(kivo_fuzz::seed(5106));
  for (int round = 0; round < kivo_fuzz::rounds(20000); ++round) {
    const std::string value = randomText(random, "ab\r\n", 16);
    std::string rest = value;
    std::string rebuilt;
    int first = 0;
    int last = 0;
    while (KivoGenerationSteps::findLineBreak(rest, &first, &last)) {
      ASSERT_GE(first, 0);
      ASSERT_TRUE(last == first || last == first + 1);
      const std::string brk = rest.substr(first, last - first + 1);
      ASSERT_TRUE(brk == "\r" || brk == "\n" || brk == "\r\n" || brk == "\n\r") << value;
      rebuilt += rest.substr(0, last + 1);
      rest.erase(0, last + 1);
    }
    ASSERT_EQ(rebuilt + rest, value);
    ASSERT_EQ(rest.find_first_of("\r\n"), std::string::npos);
  }
}

} // namespace
