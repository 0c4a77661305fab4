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

#include <cctype>
#include <cstdlib>
#include <vector>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

using TableShapesInterop = KivoProgramTest;

// The shapes whose template makes a report.
std::vector<TableShape> shapesWithReports() {
  std::vector<TableShape> shapes = tableShapes();
  std::erase_if(shapes, [](const TableShape &shape) { return !shape.error.empty(); });
  return shapes;
}

// Each shape is a case of its own, so that ctest runs them apart and side by side: LibreOffice
// takes seconds to start for each report, and all of them in one test outlast ctest's timeout on
// a busy machine.
class TableShapeReports : public TableShapesInterop,
                          public testing::WithParamInterface<TableShape> {};

TEST_P(TableShapeReports, LibreOfficeReadsTheReportWithItsTables) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "soffice is not installed";
  const TableShape &shape = GetParam();
  writeTableShapesData(folder_.path());
  const fs::path templatePath = folder_.path() / "plan.docx";
  writeTemplate(templatePath, shape.spec);
  const KivoRun generated = run({"generate", templatePath.string()});
  ASSERT_EQ(generated.status, 0) << generated.err;
  const fs::path again = interop::convertWithLibreOffice(folder_.path() / "planRpt.docx", "docx",
                                                         folder_.path() / "converted");
  const auto opened = host::word::docx::openDocx(again);
  const TableLayout layout(*opened.document);
  EXPECT_EQ(layout.text(), shape.report);
  EXPECT_EQ(layout.tableCount(), shape.tables);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TableShapeReports, testing::ValuesIn(shapesWithReports()),
                         [](const testing::TestParamInfo<TableShape> &info) {
                           std::string name = info.param.name;
                           for (char &c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return name;
                         });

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
