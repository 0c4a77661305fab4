// A Word file's formatted text pasted into a report: the report keeps the source's comment,
// table and picture, passes the structural check and converts in LibreOffice.
#include "host/word_interop/libreoffice.h"
#include "kivo/domains/word/word_domain_fixture.h"
#include "kivo/domains/word/word_file.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/selection_helpers.h"

namespace kivo_test {
namespace {

using FormattedTextInterop = WordDomainTest;

TEST_F(FormattedTextInterop, APastedDocumentConvertsToPdfWithItsContent) {
  const std::string figures = copyFixture("figures_libreoffice.docx");
  KivoStatus status;
  const KivoObject file = wordFile(figures, status);
  ASSERT_EQ(attribute(file, "FormattedText", status).getText(), kUsingClipboard);
  ASSERT_TRUE(status.isOk()) << status.getMessage();

  makeDocument("Report.docx", "Report on the figures:\r");
  setSelectionRange(23, 23);
  pasteClipboard();
  insertTextAtSelection("End of report.", 0);
  const auto &report = engine().activeDocument().model();
  EXPECT_EQ(report.commentCount(), 1u);
  EXPECT_EQ(report.tables().size(), 1u);
  EXPECT_EQ(report.pictureCount(), 1u);
  const auto saved = saveActiveAs("Report.docx");

  const std::string text =
      interop::pdfText(interop::convertWithLibreOffice(saved, "pdf", folder_.path() / "pdf"));
  for (const char *expected : {"Report on the figures:", "Quarterly figures", "Quarter", "Sales",
                               "Q1", "1200", "end of figures.", "End of report."}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " missing from:\n" << text;
  }
  // LibreOffice reads the comment and the picture back from the report.
  const std::string flat =
      readFile(interop::convertWithLibreOffice(saved, "fodt", folder_.path() / "flat"));
  EXPECT_NE(flat.find("Checked by the auditor"), std::string::npos);
  EXPECT_NE(flat.find("<draw:image"), std::string::npos);
}

} // namespace
} // namespace kivo_test
