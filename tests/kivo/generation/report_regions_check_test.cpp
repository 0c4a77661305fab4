// The check of a report made in place, on the comments a run leaves: the regions each REPEAT
// shows before it against those the run meant (the order written, one region an object, none of
// an object it did not evaluate), the regions the run hid and its REPEATs' own regions passed
// over. No document leads today's run to write such a report; the refusal itself is tested
// through the program.
#include "kivo/generation/report_pairs.h"

#include "generator_fixture.h"

#include <gmock/gmock.h>

#include <functional>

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
      {{"P1", "P3", "P2"},
       {"P1", "P2"},
       "shows a region of FileSys:FileRecord:Filename=people,"
       "UniqueKey=P3, an object it did not evaluate"},
      {{"P1", "P1", "P2"},
       {"P1", "P2"},
       "shows two regions of FileSys:FileRecord:Filename="
       "people,UniqueKey=P1"},
      {{"P1", "-P2"},
       {"P1", "P2"},
       "shows no region of FileSys:FileRecord:Filename=people,"
       "UniqueKey=P2, an object it evaluated"},
      {{"P2", "P1"},
       {"P1", "P2"},
       "shows the region of FileSys:FileRecord:Filename=people,"
       "UniqueKey=P2 before that of FileSys:FileRecord:Filename="
       "people,UniqueKey=P1, written before it"},
  };
  for (const Case &one : cases) {
    SCOPED_TRACE(testing::PrintToString(one.shown) + " meant " + testing::PrintToString(one.meant));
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

// Every END closes the region last opened, and every start has its END: the first mark that
// breaks the pairs is named with the region it stands in, by the text its start was read with.
TEST_F(ReportRegionsCheck, EachEndClosesTheRegionLastOpened) {
  const std::string image = checkImage("P1").str();
  const std::string display = "F:Row:FileSys:FileRecord::Field02:SAAA:";
  const std::string master = kCheckMaster.str();
  struct Case {
    const char *name;
    std::function<void(CheckedReport &)> change;
    std::string found; // empty: the marks pair
  };
  const auto without = [](const char *initials, int occurrence) {
    return [=](CheckedReport &report) {
      int seen = 0;
      for (std::size_t i = 0; i < report.comments.size(); ++i) {
        if (report.comments[i].initials.str() == initials && seen++ == occurrence) {
          report.comments.erase(report.comments.begin() + static_cast<std::ptrdiff_t>(i));
          report.hidden.erase(report.hidden.begin() + static_cast<std::ptrdiff_t>(i));
          return;
        }
      }
      FAIL() << "no " << initials;
    };
  };
  const Case cases[] = {
      {"as written", [](CheckedReport &) {}, ""},
      {"a person's comments under an END's initials",
       [](CheckedReport &report) {
         report.comments.insert(
             report.comments.begin() + 3,
             KivoCommentMark{3, KivoString("ENDLINK"), KivoString("see the first row")});
         report.hidden.insert(report.hidden.begin() + 3, false);
         report.add("ENDMAST", KivoString("done"));
       },
       ""},
      {"no ENDLINK", without("ENDLINK", 0),
       "ENDMAST inside the LINK " + checkImage("P1").str() + ", before its ENDLINK"},
      {"no ENDDISP", without("ENDDISP", 1),
       "ENDLINK inside the DISPLAY " + display + ", before its ENDDISP"},
      {"no last ENDMAST", without("ENDMAST", 1), "the MASTER " + master + " with no ENDMAST"},
      {"an END first",
       [&](CheckedReport &report) {
         report.comments.insert(report.comments.begin(),
                                KivoCommentMark{-1, KivoString("ENDDISP"), KivoString(display)});
         report.hidden.insert(report.hidden.begin(), false);
       },
       "ENDDISP with no region open before it"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CheckedReport report = checkedReport({"P1", "P2"});
    c.change(report);
    KivoRegionsMeant meant;
    meant.beginRepeat("", kCheckRepeat) = {checkImage("P1"), checkImage("P2")};
    const std::optional<KivoReportFault> fault =
        firstReportFault(report.comments, report.hidden, meant);
    if (c.found.empty()) {
      EXPECT_FALSE(fault) << fault->found.str();
      continue;
    }
    ASSERT_TRUE(fault);
    EXPECT_TRUE(fault->unpaired);
    EXPECT_EQ(fault->found.str(), c.found);
  }
}

// The marks are kept from comments handed over one at a time and gone once read: each start keeps
// the text it was read with, an END and a comment that is no command keep none.
TEST_F(ReportRegionsCheck, MarksAreKeptFromCommentsReadOneAtATime) {
  KivoReportMarks marks;
  const auto add = [&](long at, const char *initials, const std::string &text) {
    const KivoCommentMark comment{at, KivoString(initials), KivoString(text)};
    return marks.add(comment);
  };
  const std::string display = "F:Row:FileSys:FileRecord::Field02:SAAA:";
  EXPECT_TRUE(add(10, "LINK", checkImage("P1").str()));
  EXPECT_TRUE(add(11, "DISPLAY", display));
  EXPECT_FALSE(add(12, "DISPLAY", "a person's note"));
  EXPECT_FALSE(add(13, "AB", display));
  EXPECT_TRUE(add(14, "ENDDISP", display));
  EXPECT_TRUE(add(15, "ENDLINK", checkImage("P1").str()));
  EXPECT_TRUE(add(20, "LINK", checkImage("P2").str()));
  EXPECT_TRUE(add(21, "DISPLAY", display));
  EXPECT_TRUE(add(22, "ENDDISP", display));
  EXPECT_TRUE(add(23, "ENDLINK", checkImage("P2").str()));
  marks.drop(3);
  EXPECT_EQ(marks.positions(), (std::vector<long>{10, 11, 14, 20, 21, 22, 23}));
  std::vector<std::string> read;
  for (const KivoReportMarks::Mark &mark : marks.marks()) {
    read.push_back(std::to_string(mark.type) +
                   (mark.end ? " end" : " " + marks.textOf(mark).str()));
  }
  EXPECT_EQ(read, (std::vector<std::string>{"5 " + checkImage("P1").str(), "1 " + display, "1 end",
                                            "5 " + checkImage("P2").str(), "1 " + display, "1 end",
                                            "5 end"}));
}

} // namespace
