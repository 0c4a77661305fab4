// The count of records in a run's progress text: each REPEAT's expansion and the writing of the
// report say how many records they have done of how many, while the positions stay those of the
// template's markers.
#include "kivo/generation/linked_report_fixture.h"

#include "kivo/generation/record_count.h"

#include <algorithm>
#include <filesystem>

namespace kivo_test {
namespace {

using Reports = std::vector<std::pair<std::string, int>>;

// Records what a run reports; the generator owns it, the test keeps what it saw.
class SeenProgress : public KivoHeadlessProgress {
public:
  explicit SeenProgress(Reports &seen) : seen_(seen) {}
  void report(const KivoString &text, KivoStatus &status, int position) override {
    seen_.emplace_back(text.str(), position);
    KivoHeadlessProgress::report(text, status, position);
  }

private:
  Reports &seen_;
};

class RecordCount : public LinkedReportTest {
protected:
  void SetUp() override {
    LinkedReportTest::SetUp();
    installProgressFactory([this] { return std::make_unique<SeenProgress>(seen_); });
  }
  // The reports whose text holds the words, in order.
  Reports reportsWith(const std::string &words) const {
    Reports found;
    for (const auto &report : seen_)
      if (report.first.find(words) != std::string::npos)
        found.push_back(report);
    return found;
  }
  std::string expanding() const {
    return loadString(kMsgEvaluatingRepeat).str() +
           loadString(kMsgRepeatOverRelationship, "Dir", "Contents").str() + ", record ";
  }
  std::string writing() const { return loadString(kMsgReportProgress).str() + ", record "; }
  Reports seen_;
};

TEST_F(RecordCount, BothPassesCountTheRecordsAtTheirOwnPositions) {
  folder_.write("data/c.txt", "gamma");
  makeFilesTemplate("Plan.docx", kFileText);
  KivoStatus status;
  KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
  ASSERT_TRUE(generator.generate(1, "", 0, 0, 0).isOk());
  ASSERT_FALSE(generator.hasFailed());

  const Reports expanded = reportsWith(expanding());
  EXPECT_EQ(expanded, (Reports{{expanding() + "1 of 3", 10},
                               {expanding() + "2 of 3", 10},
                               {expanding() + "3 of 3", 10}}));
  const Reports written = reportsWith(writing());
  ASSERT_FALSE(written.empty());
  // Each region reports after it is written: the count moves with the positions, which stay
  // between 20 and 100.
  std::vector<std::string> counts;
  for (const auto &[text, position] : written) {
    if (counts.empty() || counts.back() != text)
      counts.push_back(text);
    EXPECT_GE(position, 20) << text;
  }
  EXPECT_EQ(counts, (std::vector<std::string>{writing() + "1 of 3", writing() + "2 of 3",
                                              writing() + "3 of 3"}));
  // The run reaches 100 with the count it reached, and ends with the save.
  ASSERT_GE(seen_.size(), 2u);
  EXPECT_EQ(seen_[seen_.size() - 2], std::make_pair(writing() + "3 of 3", 100));
  EXPECT_EQ(seen_.back(), std::make_pair(loadString(kMsgSavingReport).str(), 100));
  // After the walk, before anything is written, the text has no count.
  EXPECT_NE(std::find(seen_.begin(), seen_.end(),
                      std::make_pair(loadString(kMsgReportProgress).str(), 20)),
            seen_.end());
}

// Many records: the text changes about once a hundredth of them, so the progress window is not
// called on for every record.
TEST_F(RecordCount, ManyRecordsAreCountedInHundredths) {
  for (int i = 0; i < 250; ++i)
    folder_.write("data/f" + std::to_string(1000 + i) + ".txt", "x");
  std::filesystem::remove(folderPath("data/a.txt"));
  std::filesystem::remove(folderPath("data/b.txt"));
  makeFilesTemplate("Many.docx", nullptr);
  KivoStatus status;
  KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
  ASSERT_TRUE(generator.generate(1, "", 0, 0, 0).isOk());
  ASSERT_FALSE(generator.hasFailed());

  for (const std::string &pass : {expanding(), writing()}) {
    std::vector<std::string> counts;
    for (const auto &report : reportsWith(pass))
      if (counts.empty() || counts.back() != report.first)
        counts.push_back(report.first);
    EXPECT_EQ(counts.size(), 101U) << pass;
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), pass + "1 of 250");
    EXPECT_EQ(counts.back(), pass + "250 of 250");
  }
}

// Regenerated in place after a file went: the region of the file that is gone is dropped, not
// counted; the kept and the new regions are.
TEST_F(RecordCount, ARegionWhoseObjectIsGoneIsNotARecord) {
  generateInPlace();
  std::filesystem::remove(folderPath("data/a.txt"));
  folder_.write("data/c.txt", "gamma");
  seen_.clear();
  regenerate();
  const std::string inPlace = loadString(kMsgBatchProgress).str() + ", record ";
  const Reports written = reportsWith(inPlace);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), std::make_pair(inPlace + "2 of 2", 100));
  EXPECT_EQ(reportsWith(expanding()).back().first, expanding() + "2 of 2");
}

TEST(GroupedDigits, ThousandsAreSeparatedByCommas) {
  const std::pair<std::size_t, const char *> cases[] = {
      {0, "0"},          {999, "999"},        {1000, "1,000"},
      {41000, "41,000"}, {100000, "100,000"}, {1234567, "1,234,567"}};
  for (const auto &[number, text] : cases)
    EXPECT_EQ(groupedDigits(number), text) << number;
}

} // namespace
} // namespace kivo_test
