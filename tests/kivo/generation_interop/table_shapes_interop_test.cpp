// The reports `kivo generate` writes for tables past the flat table, read by LibreOffice: saved
// again by it, each holds the text and the tables the report holds.
#include "host/app/kivo_program.h"
#include "host/app/table_layout.h"
#include "host/app/table_shapes.h"
#include "host/word/docx/docx_document.h"
#include "host/word_interop/libreoffice.h"

#include <cstdlib>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

using TableShapesInterop = KivoProgramTest;

TEST_F(TableShapesInterop, LibreOfficeReadsEachReportWithItsTables) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "soffice is not installed";
  writeTableShapesData(folder_.path());
  int converted = 0;
  for (const TableShape &shape : tableShapes()) {
    if (!shape.error.empty())
      continue;
    SCOPED_TRACE(shape.name);
    const fs::path templatePath = folder_.path() / "plan.docx";
    writeTemplate(templatePath, shape.spec);
    const KivoRun generated = run({"generate", templatePath.string()});
    ASSERT_EQ(generated.status, 0) << generated.err;
    const fs::path again = interop::convertWithLibreOffice(
        folder_.path() / "planRpt.docx", "docx", folder_.path() / std::to_string(converted++));
    const auto opened = host::word::docx::openDocx(again);
    const TableLayout layout(*opened.document);
    EXPECT_EQ(layout.text(), shape.report);
    EXPECT_EQ(layout.tableCount(), shape.tables);
  }
  EXPECT_GT(converted, 0);
}

} // namespace
} // namespace kivo_test
