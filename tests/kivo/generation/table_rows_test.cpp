// The rows of a table as generation's checks read them: at once from the table, or row by row
// through the selection; the two agree wherever the first answers.
#include "kivo/generation/table_rows.h"

#include "host/word/model/document.h"
#include "kivo/generation/three_rows_table_fixture.h"
#include "kivo/word/automation/selection_facade.h"

namespace kivo_test {
namespace {

class TableRows : public ThreeRowsTableTest {
protected:
  static std::vector<std::vector<long>> shapes(const std::vector<KivoTableRow> &rows) {
    std::vector<std::vector<long>> all;
    for (const KivoTableRow &row : rows)
      all.push_back({row.start, row.end, row.cells});
    return all;
  }
};

TEST_F(TableRows, ReadAtOnceTheyAreTheRowsTheSelectionMeets) {
  setSelectionRange(2, 4);
  const auto read = plainTableRowsAt(positionOf(u"5"));
  ASSERT_TRUE(read.has_value());
  const auto walked = tableRowsHolding(positionOf(u"1"), positionOf(u"9"));
  ASSERT_TRUE(walked.has_value());
  EXPECT_EQ(shapes(*read), shapes(*walked));
  EXPECT_EQ(shapes(*read).size(), 3u);
  EXPECT_EQ(read->front().cells, 3);
  EXPECT_EQ(getSelectionStart(), 2);
  EXPECT_EQ(getSelectionEnd(), 4);
}

TEST_F(TableRows, NoneOutsideATable) {
  EXPECT_FALSE(plainTableRowsAt(positionOf(u"Before")).has_value());
  EXPECT_FALSE(plainTableRowsAt(positionOf(u"After")).has_value());
}

// A table in a cell puts marks of its own in its row: the rows are not read at once, so that a
// check that counts cells walks them instead.
TEST_F(TableRows, NoneWhereACellHoldsATable) {
  const long at = positionOf(u"5");
  model().insertText(at, u"x^y\r");
  model().convertTextToTable({at, at + 3}, u'^');
  ASSERT_NE(model().cellAt(positionOf(u"x"))->table, model().cellAt(positionOf(u"1"))->table);
  EXPECT_FALSE(plainTableRowsAt(positionOf(u"1")).has_value());
  EXPECT_TRUE(plainTableRowsAt(positionOf(u"x")).has_value());
}

} // namespace
} // namespace kivo_test
