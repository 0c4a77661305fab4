// The check of a report made in place, on the comments a run leaves: the regions each REPEAT
// shows before it against those the run meant (the order written, one region an object, none of
// an object it did not evaluate), the regions the run hid and its REPEATs' own regions passed
// over. No document leads today's run to write such a report; the refusal itself is tested
// through the program.
#include "kivo/generation/report_pairs.h"

#include "generator_fixture.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

const KivoString kCheckRepeat("R:Row:FileSys:FileRecord:People:FileSys:File:N=Records:");
const KivoString kCheckMaster("M:Row:FileSys:FileRecord:People:FileSys:File:N=Records:");

KivoString checkImage(const std::string &key) {
  return KivoString("FileSys:FileRecord:Filename=people,UniqueKey=" + key);
}

// A MASTER showing a region for each key (a key after '-' is hidden by the run), then its
// REPEAT's own region, hidden, holding a region of a nested REPEAT that is template text.
struct CheckedReport {
  std::vector<KivoCommentMark> comments;
  std::vector<bool> hidden;

  void add(const char *initials, const KivoString &text, bool hid = false) {
    comments.push_back({static_cast<long>(comments.size()), KivoString(initials), text});
    hidden.push_back(hid);
  }
};

CheckedReport checkedReport(const std::vector<std::string> &keys) {
  CheckedReport report;
  report.add("OPEN", KivoString("C:People:FileSys:File:Filename=people.csv"));
  report.add("MASTER", kCheckMaster);
  for (const std::string &key : keys) {
    const bool hid = key.starts_with('-');
    const KivoString image = checkImage(hid ? key.substr(1) : key);
    report.add("LINK", image, hid);
    report.add("DISPLAY", KivoString("F:Row:FileSys:FileRecord::Field02:SAAA:"), hid);
    report.add("ENDDISP", KivoString("F:Row:FileSys:FileRecord::Field02:SAAA:"), hid);
    report.add("ENDLINK", image, hid);
  }
  report.add("REPEAT", kCheckRepeat, true);
  report.add("MASTER", kCheckMaster, true);
  report.add("LINK", checkImage("P9"), true);
  report.add("ENDLINK", checkImage("P9"), true);
  report.add("REPEAT", kCheckRepeat, true);
  report.add("ENDREP", kCheckRepeat, true);
  report.add("ENDMAST", kCheckMaster, true);
  report.add("ENDREP", kCheckRepeat, true);
  report.add("ENDMAST", kCheckMaster);
  // A person's own comment under a keyword's initials opens nothing.
  report.add("LINK", KivoString("look at this"));
  return report;
}

class ReportRegionsCheck : public kivo_test::GeneratorTest {};

TEST_F(ReportRegionsCheck, EachRepeatShowsTheRegionsItsRunMeant) {
  struct Case {
    std::vector<std::string> shown;
    std::vector<std::string> meant;
    const char *found; // nullptr: the report holds
  };
  const Case cases[] = {
      {{"P1", "P2"}, {"P1", "P2"}, nullptr},
      {{"P1", "-P3", "P2"}, {"P1", "P2"}, nullptr},
      {{}, {}, nullptr},
      {{"P1", "P1"}, {"P1", "P1"}, nullptr},
      {{"P1", "P3", "P2"}, {"P1", "P2"}, "shows a region of FileSys:FileRecord:Filename=people,"
                                         "UniqueKey=P3, an object it did not evaluate"},
      {{"P1", "P1", "P2"}, {"P1", "P2"}, "shows two regions of FileSys:FileRecord:Filename="
                                         "people,UniqueKey=P1"},
      {{"P1", "-P2"}, {"P1", "P2"}, "shows no region of FileSys:FileRecord:Filename=people,"
                                    "UniqueKey=P2, an object it evaluated"},
      {{"P2", "P1"}, {"P1", "P2"}, "shows the region of FileSys:FileRecord:Filename=people,"
                                   "UniqueKey=P2 before that of FileSys:FileRecord:Filename="
                                   "people,UniqueKey=P1, written before it"},
  };
  for (const Case &one : cases) {
    SCOPED_TRACE(testing::PrintToString(one.shown) + " meant " +
                 testing::PrintToString(one.meant));
    const CheckedReport report = checkedReport(one.shown);
    KivoRegionsMeant meant;
    std::vector<KivoString> &images = meant.beginRepeat("", kCheckRepeat);
    for (const std::string &key : one.meant) {
      images.push_back(checkImage(key));
    }
    const std::optional<KivoReportFault> fault =
        firstReportFault(report.comments, report.hidden, meant);
    if (one.found == nullptr) {
      EXPECT_FALSE(fault) << fault->found.str();
      continue;
    }
    ASSERT_TRUE(fault);
    EXPECT_FALSE(fault->unpaired);
    EXPECT_THAT(fault->found.str(), HasSubstr("the REPEAT R:Row:FileSys:FileRecord:People:"));
    EXPECT_THAT(fault->found.str(), HasSubstr(one.found));
  }
}

// A REPEAT the run did not evaluate (it stands in a region kept whole) is not asked about, and
// a nested REPEAT is found by the regions around it.
TEST_F(ReportRegionsCheck, ARepeatIsFoundByTheRegionsAroundIt) {
  const CheckedReport report = checkedReport({"P1", "P3"});
  KivoRegionsMeant none;
  EXPECT_FALSE(firstReportFault(report.comments, report.hidden, none));
  KivoRegionsMeant elsewhere;
  elsewhere.beginRepeat(checkImage("P1").str() + "\n", kCheckRepeat).push_back(checkImage("P2"));
  EXPECT_FALSE(firstReportFault(report.comments, report.hidden, elsewhere));
}

} // namespace
