// The reports `kivo generate` writes for tables past the flat table, read by LibreOffice: saved
// again by it, each holds the text and the tables the report holds.
#include "host/app/kivo_program.h"
#include "host/app/recursive_rows.h"
#include "host/app/table_layout.h"
#include "host/app/table_shapes.h"
#include "host/app/template_text.h"
#include "host/word/docx/docx_document.h"
#include "host/word_interop/libreoffice.h"
#include "support/test_paths.h"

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

// The Shop sample's parts over their sub-parts as rows of a table: LibreOffice reads each part's
// row in the one table, on both of the generator's roads.
TEST_F(TableShapesInterop, LibreOfficeReadsEveryLevelOfARecursiveRepeatAsRowsOfTheOneTable) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "soffice is not installed";
  fs::create_symlink(std::string(KIVO_BINARY_DIR) + "/home/domains/Shop.so",
                     home_ / "domains/Shop.so");
  fs::copy_file(std::string(KIVO_BINARY_DIR) + "/home/domains/Shop.dom",
                home_ / "domains/Shop.dom");
  const fs::path templatePath = folder_.path() / "parts.docx";
  writeTemplate(templatePath, recursiveRowsTemplate());
  for (const char *road : {"refuse", ""}) {
    SCOPED_TRACE(road);
    fs::remove(folder_.path() / "partsRpt.docx");
    const KivoRun generated =
        run({"generate", templatePath.string()},
            {{"KIVO_SHOP_DATA", std::string(KIVO_BINARY_DIR) + "/examples/shop"},
             {"KIVO_FILLED_COPY", road}});
    ASSERT_EQ(generated.status, 0) << generated.err;
    const fs::path again = interop::convertWithLibreOffice(
        folder_.path() / "partsRpt.docx", "docx", folder_.path() / (std::string("lo-") + road));
    const auto opened = host::word::docx::openDocx(again);
    const TableLayout layout(*opened.document);
    EXPECT_EQ(layout.text(), kPartRows);
    EXPECT_EQ(layout.tableCount(), 1u);
  }
}

} // namespace
} // namespace kivo_test
