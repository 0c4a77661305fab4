/*
 * Writes a message log as a Word document and has LibreOffice convert it twice: to PDF, whose text
 * must hold the title and the logged lines, and to flat XML, whose links must point at the
 * template's error bookmarks. The template is made and saved first, because the log takes its path
 * for those links.
 */
#include "kivo/generation/message_log.h"

#include "host/word_interop/libreoffice.h"
#include "kivo/generation_support/generation_fixture.h"

namespace kivo_test {
namespace {

using MessageLogInterop = GenerationTest;

TEST_F(MessageLogInterop, ALogDocumentConvertsToPdfWithItsLinks) {
  const std::string templateName = makeDocument("Plan.docx", "Template text with two places.");
  KivoMessageLog log("Errors of Plan");
  log.logText("run started");
  // The 9 here and the 14 below come back as the numbers of the bookmarks linked to, KivoError9
  // and KivoError14.
  log.addMessage(KivoStatus(54, "nothing related"), "REPEAT Files", 9, 0);
  log.addMessage(KivoStatus(63, "Файл 報告.txt"), "DISPLAY Name", 14, 0);
  log.writeToDocument(templateName, "PlanRpt.docx");
  const auto saved = saveActiveAs("errors.docx");

  const auto pdf = interop::convertWithLibreOffice(saved, "pdf", folder_.path() / "pdf");
  const std::string text = interop::pdfText(pdf);
  EXPECT_NE(text.find("Errors of Plan"), std::string::npos) << text;
  EXPECT_NE(text.find("Kivo: run started"), std::string::npos) << text;
  EXPECT_NE(text.find("Kivo: REPEAT Files: nothing related"), std::string::npos) << text;
  EXPECT_NE(text.find("Kivo: DISPLAY Name: Файл 報告.txt"), std::string::npos) << text;
  // LibreOffice reads both lines as links into the template at their error bookmarks.
  const std::string flat =
      readFile(interop::convertWithLibreOffice(saved, "fodt", folder_.path() / "flat"));
  // The closing quote ends the match, so KivoError90 cannot pass for KivoError9.
  for (const char *bookmark : {"Plan.docx#KivoError9\"", "Plan.docx#KivoError14\""}) {
    EXPECT_NE(flat.find(bookmark), std::string::npos) << bookmark << " missing from:\n" << flat;
  }
}

} // namespace
} // namespace kivo_test
