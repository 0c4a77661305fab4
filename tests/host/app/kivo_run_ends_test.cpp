// Every way out of a run through the real program tells the truth and writes only the run's own
// files: the report and its log are named after the template whatever documents a data source
// opened meanwhile.
#include "host/app/in_place_runs.h"
#include "support/test_paths.h"

#include <gmock/gmock.h>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class RunEnds : public InPlaceRunsTest {};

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
