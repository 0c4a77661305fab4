// Reports written by the generator, printed by LibreOffice: the PDF holds the values and the
// text the report shows, and none of what it keeps hidden.
#include "host/ui/message_box_script.h"
#include "host/word_interop/libreoffice.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/generator_fixture.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "support/scoped_env.h"

#include <filesystem>

namespace kivo_test {
namespace {

class ReportInterop : public GeneratorTest {
protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    folder_.write("data/first.txt", "Alpha");
    folder_.write("data/second.txt", "Омега 終わり");
    host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 7);
  }
  // Runs over the current document, so a test must have the right one active first. Mode 1 leaves
  // its result in a file with "Rpt" added to the template's name, mode 0 in the template's own
  // file, as the first test reads them.
  void generate(int mode) {
    KivoStatus status;
    KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
    EXPECT_TRUE(generator.generate(mode, "", 0, 0, 0).isOk());
    EXPECT_FALSE(generator.hasFailed());
  }
  // Converts the file in the temporary folder, not the open document, so it shows just what was
  // saved.
  std::string pdfTextOf(const std::string &fileName) {
    const auto pdf =
        interop::convertWithLibreOffice(folder_.path() / fileName, "pdf", folder_.path() / "pdf");
    return interop::pdfText(pdf);
  }
};

TEST_F(ReportInterop, ReportsPrintTheirValuesAndNotTheirHiddenRegions) {
  // Each file repeats the text from " (" to ")", with its contents where PLACEHOLDER stands:
  // first.txt gives "(Alpha)" and second.txt the Cyrillic and Japanese text, so non-Latin letters
  // have to reach the PDF too.
  makeTemplate("Values.docx",
               {{nullptr, "Values: "},
                {"OPEN", "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath("data"))},
                {"MASTER", kFilesMaster},
                {"REPEAT", kFiles},
                {nullptr, " ("},
                {"DISPLAY", kFileText},
                {nullptr, "PLACEHOLDER"},
                {"ENDDISP", kFileText},
                {nullptr, ")"},
                {"ENDREP", kFiles},
                {"ENDMAST", kFilesMaster},
                {nullptr, " Finis."}});
  generate(1);
  const std::string report = pdfTextOf("ValuesRpt.docx");
  EXPECT_NE(report.find("Values: (Alpha) (Омега 終わり) Finis."), std::string::npos) << report;

  // In place the REPEAT region stays, hidden, and is not printed.
  ASSERT_EQ(activateWindowByCaption("Values.docx"), 1);
  generate(0);
  const std::string inPlace = pdfTextOf("Values.docx");
  EXPECT_NE(inPlace.find("Values: (Alpha) (Омега 終わり) Finis."), std::string::npos) << inPlace;
  // The search for the values would still pass if the hidden region were printed beside them; this
  // one would not.
  EXPECT_EQ(inPlace.find("PLACEHOLDER"), std::string::npos) << inPlace;
}

TEST_F(ReportInterop, AReportOfATemplateLibreOfficeWrote) {
  for (const char *folder : {"tree/x/y", "tree/w"})
    std::filesystem::create_directories(folderPath(folder));
  ScopedEnv root("KIVO_TEST_ROOT", folderPath());
  ScopedEnv indent("RecursionIndent", "TRUE");
  openFixture("generation_outline_libreoffice.docx");
  generate(1);
  const std::string report = pdfTextOf("generation_outline_libreofficeRpt.docx");
  // Each phrase is looked for from the start of the text, so this proves that the folders are
  // there but not their order.
  for (const char *words : {"Outline of the tree:", "Folder w", "Folder x", "Folder y", "The end."})
    EXPECT_NE(report.find(words), std::string::npos) << words << " missing from:\n" << report;
  // The search minds case, so it finds capitals only.
  EXPECT_EQ(report.find("NAME"), std::string::npos) << report;
}

} // namespace
} // namespace kivo_test
