// A report that `kivo generate` wrote with a Word file's formatted text pasted in converts in
// LibreOffice with that text, its table and its comment.
#include "host/app/kivo_program.h"
#include "host/word_interop/libreoffice.h"
#include "support/test_paths.h"

#include <filesystem>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

using FormattedTextReportInterop = KivoProgramTest;

// Runs the whole way from the template through the generating program to LibreOffice, so the paste
// is checked in a saved report and not in an open document.
TEST_F(FormattedTextReportInterop, TheGeneratedReportConvertsWithThePastedContent) {
  const fs::path data = fs::path(KIVO_SOURCE_DIR) / "tests/kivo/domains/word/fixtures";
  fs::copy_file(data / "figures_libreoffice.docx", folder_.path() / "figures.docx");
  const fs::path templatePath =
      copyFixture("word_domain/figures_report.docx", "figures_report.docx");
  const KivoRun result =
      run({"generate", templatePath.string()}, {{"KIVO_TEST_ROOT", folder_.path().string()}});
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  // The program prints the path of the report on its first line, and the rest is cut off. Without
  // a line break, find gives npos and substr keeps the whole output.
  const fs::path report = result.out.substr(0, result.out.find('\n'));

  const std::string text =
      interop::pdfText(interop::convertWithLibreOffice(report, "pdf", folder_.path() / "pdf"));
  // Each string is searched from the start of the text, so their order is not checked.
  for (const char *expected : {"This report is figures_report.docx.", "Quarterly figures",
                               "Quarter", "Sales", "1200", "end of figures.", "The end."}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " missing from:\n" << text;
  }
  // The flat document is markup, so the picture can be found by its element, which the text of the
  // PDF would not show.
  const std::string flat =
      readFile(interop::convertWithLibreOffice(report, "fodt", folder_.path() / "flat"));
  EXPECT_NE(flat.find("Checked by the auditor"), std::string::npos);
  EXPECT_NE(flat.find("<draw:image"), std::string::npos);
}

} // namespace
} // namespace kivo_test
