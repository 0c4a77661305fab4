// The two roads a new object's region can take, the filled copy and pair by pair, write the same
// report: templates whose state after a value matters, and the benchmark's template, generated
// both ways and compared part by part. With KIVO_ROADS_DIFFERENTIAL set, every template any
// generator test makes is compared so after its test.
#include "kivo/generation/generator_fixture.h"

#include "host/ui/message_box_script.h"
#include "host/word/docx/docx_document.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/elements/gen_doc_functions.h"

namespace kivo_test {
namespace {

class Roads : public GeneratorTest {
protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    folder_.write("data/a.txt", "alpha");
    folder_.write("data/b.txt", "beta");
    std::filesystem::create_directories(folderPath("empty"));
  }

  std::string open(const std::string &folder) const {
    return "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath(folder));
  }
  // A MASTER over the files of the folder OPEN bound last, each file's name in its region.
  static std::vector<Piece> namesOfFiles(const std::string &between) {
    return {{"MASTER", kFilesMaster}, {"REPEAT", kFiles},        {"DISPLAY", kFileName},
            {nullptr, "name"},        {"ENDDISP", kFileName},    {nullptr, between},
            {"ENDREP", kFiles},       {"ENDMAST", kFilesMaster}};
  }
  static void append(std::vector<Piece> &pieces, const std::vector<Piece> &more) {
    pieces.insert(pieces.end(), more.begin(), more.end());
  }
  std::string generatedReport(const std::string &templateName, const std::string &reportName) {
    host::ui::ResetMessageBoxes();
    host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 7);
    KivoStatus status;
    KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
    EXPECT_TRUE(generator.generate(1, "", 0, 0, 0).isOk());
    EXPECT_FALSE(generator.hasFailed()) << templateName;
    return rendered(*host::word::docx::openDocx(folder_.path() / reportName).document);
  }
};

// A MASTER over an empty folder whose END ends its paragraph leaves the next copy to hide its
// first paragraph; a value written since takes that away on either road, so the text after the
// second MASTER stays shown when a third MASTER copies it.
TEST_F(Roads, AValueEndsTheHidingAnEmptyMasterLeftOnEitherRoad) {
  std::vector<Piece> pieces = {{nullptr, "None: "}, {"OPEN", open("empty")}};
  append(pieces, namesOfFiles(". "));
  append(pieces, {{nullptr, "\rFiles: "}, {"OPEN", open("data")}});
  append(pieces, namesOfFiles(". "));
  append(pieces, {{nullptr, "after the files.\rAgain: "}});
  append(pieces, namesOfFiles("; "));
  append(pieces, {{nullptr, "the end."}});
  makeTemplate("Shown.docx", pieces);
  const std::string report = generatedReport("Shown.docx", "ShownRpt.docx");
  EXPECT_NE(report.find("b.txt. after the files.|Again: "), std::string::npos) << report;
  EXPECT_EQ(report.find("{after"), std::string::npos) << report;
  expectRoadsAgree("Shown.docx");
}

// The benchmark's template (bench/report_regions): two values per file in one paragraph.
TEST_F(Roads, TheRegionsBenchmarksTemplate) {
  for (int i = 0; i < 5; ++i)
    folder_.write("data/f" + std::to_string(100000 + i) + ".txt", "value " + std::to_string(i));
  makeTemplate("Bench.docx", {{nullptr, "Files:\r"},
                              {"OPEN", open("data")},
                              {"MASTER", kFilesMaster},
                              {"REPEAT", kFiles},
                              {nullptr, "File "},
                              {"DISPLAY", kFileName},
                              {nullptr, "name"},
                              {"ENDDISP", kFileName},
                              {nullptr, " holds "},
                              {"DISPLAY", kFileText},
                              {nullptr, "text"},
                              {"ENDDISP", kFileText},
                              {nullptr, ".\r"},
                              {"ENDREP", kFiles},
                              {"ENDMAST", kFilesMaster},
                              {nullptr, "The end."}});
  expectRoadsAgree("Bench.docx");
}

} // namespace
} // namespace kivo_test
