// The look of a table recorded from the running Word and written back to another table.
#include "kivo/word/services/table_format.h"

#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/services/table_services_fixture.h"

namespace kivo_test {
namespace {

// With three columns, 0 records the three cells of one row and 1 the six cells of two rows.
TEST_F(TableServicesTest, OneRowRecordsItsColumnsTwoRowsTwiceAsMany) {
  makeTable(0, "a;b;c\rd;e;f");
  formatCells(6);
  setSelectionRange(1, 1);
  KivoStatus status;
  EXPECT_EQ(buildTableInfo(status, 0).str(), ".15\":4:6:8:12:4:4:5:3:w0:0:10:w1:1:11:w2:2:12:");
  // Set again so that both recordings start from the same cell.
  setSelectionRange(1, 1);
  EXPECT_EQ(buildTableInfo(status, 1).str(), ".15\":4:6:8:12:4:4:5:6:w0:0:10:w1:1:11:w2:2:12:"
                                             "w3:3:13:w4:4:14:w5:5:15:");
  EXPECT_TRUE(status.isOk());
}

TEST_F(TableServicesTest, RecordedBordersGoBackToTheTable) {
  makeTable(0, "a;b");
  setSelectionRange(1, 1);
  KivoStatus status;
  // buildTableInfo gives only the part after the tag, so a head is put before it for the parser.
  KivoTableFormat format =
      parseTableInfo("M:x:TABLEINFO:A:0:Table:" + buildTableInfo(status, 0).str());
  ASSERT_EQ(format.cellCount, 2);

  setSelectionRange(1, 1);
  // Overwrites all borders first, so the recorded values can only come back through
  // applyTableBorders. The two inner widths are read but not compared.
  writeTableBorders(1, 1, 1, 1, 1, 1, 1);
  applyTableBorders(format);
  short top = 0, left = 0, bottom = 0, right = 0, horizontal = 0, vertical = 0, colour = 0;
  readTableBorders(top, left, bottom, right, horizontal, vertical, colour);
  EXPECT_EQ((std::vector<short>{top, left, bottom, right, colour}),
            (std::vector<short>{4, 6, 8, 12, 5}));
}

} // namespace
} // namespace kivo_test
