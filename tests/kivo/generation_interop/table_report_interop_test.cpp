// A REPEAT over a table's rows in a template LibreOffice wrote: the report LibreOffice prints
// has the heading row and one row per file, in order, with the values in their cells.
#include "host/ui/message_box_script.h"
#include "host/word_interop/libreoffice.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/generator_fixture.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "support/scoped_env.h"
#include "support/test_paths.h"

#include <filesystem>

namespace kivo_test {
namespace {

class TableReportInterop : public GeneratorTest {};

TEST_F(TableReportInterop, ATableTemplateLibreOfficeWroteGivesARowPerFile) {
  folder_.write("data/first.txt", "Alpha");
  folder_.write("data/second.txt", "Omega");
  host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 7);
  ScopedEnv root("KIVO_TEST_ROOT", folderPath());
  // The fixture is kept as flat XML and converted here, so the template is a docx that LibreOffice
  // itself wrote. It lands in the temporary folder, where its report is later read as
  // generation_tableRpt.docx.
  const std::filesystem::path made = interop::convertWithLibreOffice(
      std::filesystem::path(KIVO_SOURCE_DIR) / "tests/kivo/generation/fixtures/generation_table.fodt",
      "docx", folder_.path());
  openDocument(KivoString(made.string()), 0);
  registerActiveDocument();
  KivoStatus status;
  KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
  EXPECT_TRUE(generator.generate(1, "", 0, 0, 0).isOk());
  EXPECT_FALSE(generator.hasFailed());
  // A run can succeed and still log messages; this one must log none.
  EXPECT_FALSE(generator.getMessageLog().hasEntries());
  const auto pdf = interop::convertWithLibreOffice(folder_.path() / "generation_tableRpt.docx",
                                                   "pdf", folder_.path() / "pdf");
  const std::string text = interop::pdfText(pdf);
  std::size_t at = 0;
  // Each search starts where the last word was found, so the words must come in this order:
  // "Alpha" after "first.txt" and before "second.txt" puts it in the first file's row.
  for (const char *words : {"Files in a table:", "Name", "Text", "first.txt", "Alpha",
                            "second.txt", "Omega", "The end."}) {
    const std::size_t found = text.find(words, at);
    EXPECT_NE(found, std::string::npos) << words << " missing or out of order in:\n" << text;
    // A missing word leaves the position alone, so the words after it are still checked from the
    // last one found.
    at = found == std::string::npos ? at : found;
  }
  // The heading "Name" is expected above and does not trip this, as the search minds case.
  EXPECT_EQ(text.find("NAME"), std::string::npos) << text;
}

} // namespace
} // namespace kivo_test
