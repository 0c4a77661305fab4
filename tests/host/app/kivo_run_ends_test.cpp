// Every way out of a run through the real program tells the truth and writes only the run's own
// files: a cancel at any step before the save leaves the document generated in place as its file
// holds it, byte for byte, and fails; a Ctrl-C at the save is refused and the run saves; a run in
// place stopped by a missing data file leaves the document as it was; the report and its log are
// named after the template whatever documents a data source opened meanwhile.
#include "host/app/in_place_runs.h"
#include "host/app/table_shapes.h"
#include "support/test_paths.h"

#include <gmock/gmock.h>

#include <csignal>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class RunEnds : public InPlaceRunsTest {};

// A table REPEAT over the people, its document generated in place once: its repeated row is kept
// as text, which every later run makes a table again before it reads the commands.
class RunInPlace : public RunEnds, public testing::WithParamInterface<const char *> {
protected:
  void SetUp() override {
    RunEnds::SetUp();
    writeTableShapesData(folder_.path());
    writeTemplate(document_, spec_);
    const InPlaceRun first = generateInPlace(document_, GetParam());
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_THAT(first.shown, HasSubstr("P3"));
    std::ofstream(folder_.path() / "people.csv") << "#FIELD_DELIMITER ,\nP1,Ann\nP2,Bob\n";
  }

  // The road: the filled copy, or the piece-by-piece copy that refusing it takes.
  std::map<std::string, std::string> road() const { return {{"KIVO_FILLED_COPY", GetParam()}}; }

  const std::string spec_ = kPeople + people.masterStart() + "\n|" + people.repeatStart() +
                            people.field(1) + "|" + people.field(2) + people.repeatEnd() + "\n" +
                            people.masterEnd() + "After";
  const fs::path document_ = folder_.path() / "plan.docx";
};

INSTANTIATE_TEST_SUITE_P(Roads, RunInPlace, testing::Values("", "refuse"));

// What a run cancelled at a step says.
constexpr char kNotMade[] =
    "The generation was cancelled before the report was made; the file under its name was not "
    "touched.";
constexpr char kStopsAfter[] = "The generation was cancelled: the report stops after \"Ann\"";
constexpr char kCancelledBeforeSave[] =
    "The generation was cancelled before the report was saved: it is "
    "written to its end, and it was not saved.";

// Ctrl-C at every step of the run before its save (the run held there, so that nothing races
// it): the run fails and says it was cancelled, names no file written, and the document's file is
// byte for byte what it was, though the run made its table again, wrote the new report to its
// end, or kept the previous copy beside it. At the save, Ctrl-C is refused and said to be, and
// the run saves: the document shows the new people.
TEST_P(RunInPlace, ACancelAtEveryStepBeforeTheSaveLeavesTheDocumentsFileAsItWas) {
  const std::string before = readFile(document_);
  struct Step {
    const char *at; // the step's progress line, as a pattern
    const char *told;
  };
  const Step steps[] = {
      {"Preparing the generation\\.\\.\\. 1%", kNotMade},
      {"Reading the commands\\.\\.\\. 2%", kNotMade},
      {"Evaluating REPEAT over the Records of People 10%", kNotMade},
      {"Evaluating REPEAT over the Records of People, record 2 of 2 10%", kNotMade},
      {"Generating in place 20%", kNotMade},
      {"Generating in place, record 1 of 2 [0-9]+%", kStopsAfter},
      {"Generating in place, record 2 of 2 100%", kCancelledBeforeSave},
  };
  const std::vector<std::string> generate{"run", "GenerateBatch", document_.string(), "--save"};
  for (const Step &step : steps) {
    SCOPED_TRACE(step.at);
    const KivoRun cancelled = runSignalledAtStep(generate, step.at, SIGINT, "kivo: Ctrl-C", road());
    EXPECT_EQ(cancelled.status, 1) << cancelled.err;
    EXPECT_THAT(cancelled.err, HasSubstr("the run stops at its next record and saves nothing"));
    EXPECT_THAT(cancelled.err, HasSubstr(step.told)) << cancelled.err;
    EXPECT_THAT(cancelled.out, testing::Not(HasSubstr(document_.string() + "\n")));
    EXPECT_TRUE(readFile(document_) == before) << "the document's file changed";
  }
  const KivoRun saved = runSignalledAtStep(generate, "Saving the report\\.\\.\\. 100%", SIGINT,
                                           "kivo: Ctrl-C", road());
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_THAT(saved.err, HasSubstr("the report is being saved and can no longer be cancelled"));
  EXPECT_THAT(saved.out, HasSubstr(document_.string() + "\n"));
  const InPlaceRun shown = readInPlace(document_);
  EXPECT_THAT(shown.shown, HasSubstr("P2"));
  EXPECT_THAT(shown.shown, testing::Not(HasSubstr("P3")));
}

// A run stopped by a missing data file makes no report: the document, whose file is the report's,
// is left as its file holds it, byte for byte, without the error bookmark its log's entry was
// given; the log is kept beside it and named. A fresh template's run leaves its file alone too.
TEST_P(RunInPlace, ARunStoppedByAMissingDataFileLeavesTheDocumentAsItWas) {
  const std::string before = readFile(document_);
  fs::remove(folder_.path() / "people.csv");
  const InPlaceRun stopped = generateInPlace(document_, GetParam());
  EXPECT_EQ(stopped.status, 1) << stopped.err;
  EXPECT_THAT(stopped.err, HasSubstr("people.csv"));
  EXPECT_TRUE(stopped.unchanged) << "the document's file changed";
  EXPECT_TRUE(readFile(document_) == before);
  EXPECT_TRUE(fs::exists(folder_.path() / "planLog.docx"));

  const fs::path fresh = folder_.path() / "fresh.docx";
  writeTemplate(fresh, spec_);
  const std::string freshBefore = readFile(fresh);
  const KivoRun generated = run({"generate", fresh.string()}, road());
  EXPECT_EQ(generated.status, 1) << generated.err;
  EXPECT_EQ(readFile(fresh), freshBefore);
}

// Cancelled before its report is made, a report's run fails and says so too; the template's
// file is left alone.
TEST_P(RunInPlace, AReportsRunCancelledBeforeItsReportFails) {
  const fs::path fresh = folder_.path() / "fresh.docx";
  writeTemplate(fresh, spec_);
  const std::string before = readFile(fresh);
  for (const char *at :
       {"Preparing the generation\\.\\.\\. 1%", "Reading the commands\\.\\.\\. 2%"}) {
    SCOPED_TRACE(at);
    const KivoRun cancelled =
        runSignalledAtStep({"generate", fresh.string()}, at, SIGINT, "kivo: Ctrl-C", road());
    EXPECT_EQ(cancelled.status, 1) << cancelled.err;
    EXPECT_EQ(cancelled.out, "");
    EXPECT_THAT(cancelled.err, HasSubstr(kNotMade));
    EXPECT_FALSE(fs::exists(folder_.path() / "freshRpt.docx"));
    EXPECT_EQ(readFile(fresh), before);
  }
}

// A template whose OPEN takes an element of a Word document in a folder of its own, which holds a
// file of the person's named as that document's log would be, and whose DISPLAY names an
// attribute the element has not: the run writes its report with an error.
class RunOverAWordDocument : public RunEnds {
protected:
  void SetUp() override {
    RunEnds::SetUp();
    fs::create_directories(data_);
    fs::copy_file(fs::path(KIVO_SOURCE_DIR) /
                      "tests/kivo/domains/word/fixtures/outline_libreoffice.docx",
                  data_ / "outline.docx");
    std::ofstream(data_ / "outlineLog.docx") << "the person's own";
    const std::string display = "F:Top:Word:StructuredElement::NoSuchThing:SAAA:";
    writeTemplate(template_, "Outline{{OPEN C:Top:Word:StructuredElement:WriteImage=${KIVO_TEST_"
                             "ROOT}/data/outline.docx@0}}: {{DISPLAY " +
                                 display + "}}X{{ENDDISP " + display + "}} end.");
    settings_["KIVO_TEST_ROOT"] = folder_.path().string();
  }

  const fs::path data_ = folder_.path() / "data";
  const fs::path template_ = folder_.path() / "plan.docx";
};

// The report is the one the run wrote, beside the template, and is named as written; its log
// goes beside it under its name; the data document and the person's file beside it are left as
// they were.
TEST_F(RunOverAWordDocument, TheReportAndItsLogAreNamedAfterTheTemplate) {
  const std::string outline = readFile(data_ / "outline.docx");
  const KivoRun generated = run({"generate", template_.string()});
  EXPECT_EQ(generated.status, 1);
  const fs::path report = folder_.path() / "planRpt.docx";
  const fs::path log = folder_.path() / "planRptLog.docx";
  EXPECT_EQ(generated.out, report.string() + "\n" + log.string() + "\n");
  EXPECT_THAT(generated.err, HasSubstr("kivo: " + runOf(template_) +
                                       "the report has errors: Kivo: The DISPLAY command cannot "
                                       "be read."));
  EXPECT_THAT(generated.err, HasSubstr("(the log is " + log.string() + ")\n"));
  EXPECT_TRUE(fs::exists(report));
  EXPECT_TRUE(fs::exists(log));
  EXPECT_EQ(readFile(data_ / "outlineLog.docx"), "the person's own");
  EXPECT_EQ(readFile(data_ / "outline.docx"), outline);
}

} // namespace
} // namespace kivo_test
