// A run in place checks the report it wrote before it saves it over the document, through the real
// program: a report whose command marks do not pair with their ENDs in order is not saved; the run
// fails naming what it found and the way out, the document and its previous copy keep their
// bytes, and the run's log is written. A report that pairs is saved as before.
#include "host/app/kivo_program.h"
#include "host/app/template_text.h"

#include <gmock/gmock.h>

#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

const Records kReportCheckPeople("Row", "People");
const std::string kReportCheckTemplate =
    "People" + openFile("People", "people.csv") + "{{MASTER " + kReportCheckPeople.master +
    "}}\n{{REPEAT " + kReportCheckPeople.repeat + "}}" + kReportCheckPeople.field(2) + "{{ENDREP " +
    kReportCheckPeople.repeat + "}}\n{{ENDMAST " + kReportCheckPeople.master + "}}After";

class InPlaceReportChecks : public KivoProgramTest {
protected:
  void writeReportCheckPeople(const std::string &records) {
    std::ofstream(folder_.path() / "people.csv", std::ios::binary)
        << "#FIELD_DELIMITER ,\n" + records;
  }

  const fs::path document_ = folder_.path() / "plan.docx";
  const fs::path previous_ = folder_.path() / "planPrev.docx";
  const std::vector<std::string> generate_{"run", "GenerateBatch", document_.string(), "--save"};
};

// The report as the check reads it lacks one mark (the test switch: no document leads a run to
// write such a report): the run refuses to save it and says which region and what it found.
TEST_F(InPlaceReportChecks, AReportWhoseMarksDoNotPairIsNotSaved) {
  struct Lost {
    const char *initials;
    const char *found;
  };
  const Lost losts[] = {
      {"ENDREP", "ENDMAST inside the REPEAT R:"},
      {"ENDMAST", "the MASTER M:"},
      {"REPEAT", "ENDREP inside the MASTER M:"},
  };
  writeReportCheckPeople("P1,Ann\nP2,Bob\n");
  writeTemplate(document_, kReportCheckTemplate);
  ASSERT_EQ(run(generate_).status, 0);
  writeReportCheckPeople("P1,Ann\nP3,Cleo\n");
  const KivoRun second = run(generate_);
  ASSERT_EQ(second.status, 0) << second.err;
  writeReportCheckPeople("P1,Ann\nP4,Dan\n");
  for (const Lost &lost : losts) {
    SCOPED_TRACE(lost.initials);
    const std::string document = readFile(document_);
    const std::string previous = readFile(previous_);
    const KivoRun refused = run(generate_, {{"KIVO_REPORT_MARK_LOST", lost.initials}});
    EXPECT_NE(refused.status, 0) << refused.err;
    EXPECT_THAT(refused.err, HasSubstr("The report made in place was not saved, as its commands "
                                       "do not pair: "));
    EXPECT_THAT(refused.err, HasSubstr(lost.found));
    EXPECT_THAT(refused.err, HasSubstr("generate the report anew"));
    EXPECT_TRUE(readFile(document_) == document) << "the document changed\n" << refused.err;
    EXPECT_TRUE(readFile(previous_) == previous) << "the previous copy changed\n" << refused.err;
    EXPECT_EQ(hiddenFiles(), std::vector<std::string>{});
    // The log is a document beside the report, as any failed run's.
    EXPECT_TRUE(fs::remove(folder_.path() / "planLog.docx")) << refused.out;
  }
  const KivoRun saved = run(generate_);
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_THAT(saved.err, testing::Not(HasSubstr("do not pair")));
}

// The regions a run keeps stay where an earlier run wrote them, a new one after the region
// before it, whatever order the REPEAT now evaluates its records in: the check takes the order
// written, not the order evaluated, and saves such a report.
TEST_F(InPlaceReportChecks, KeptRegionsOutOfTheSortedOrderAreSaved) {
  const Records sorted("Row", "People", ":::FileSys:FileRecord::Field02");
  writeReportCheckPeople("P1,Ann\nP2,Bob\n");
  writeTemplate(document_, "People" + openFile("People", "people.csv") + "{{MASTER " +
                               sorted.master + "}}\n{{REPEAT " + sorted.repeat + "}}" +
                               sorted.field(2) + "{{ENDREP " + sorted.repeat +
                               "}}\n{{ENDMAST " + sorted.master + "}}After");
  ASSERT_EQ(run(generate_).status, 0);
  writeReportCheckPeople("P1,Zed\nP2,Bob\nP3,Cleo\n");
  const KivoRun kept = run(generate_);
  EXPECT_EQ(kept.status, 0) << kept.err;
  EXPECT_THAT(kept.err, testing::Not(HasSubstr("was not saved")));
  EXPECT_FALSE(fs::exists(folder_.path() / "planLog.docx"));
}

} // namespace
} // namespace kivo_test
