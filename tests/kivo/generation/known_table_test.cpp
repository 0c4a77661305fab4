// A table read once answers what the selection would answer about its rows, and only while the
// document it was read in is active and unchanged.
#include "kivo/generation/known_table.h"

#include "host/word/model/document.h"
#include "kivo/generation/table_rows.h"
#include "kivo/generation/three_rows_table_fixture.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/services/selection_helpers.h"

namespace kivo_test {
namespace {

class KnownTable : public ThreeRowsTableTest {
protected:
  // The table that holds the position read as the rows' check reads it.
  KivoKnownTable readAt(long position) const {
    long start = -1;
    long end = -1;
    getTableBounds(position, start, end);
    KivoKnownTable table;
    table.read(position, start, end);
    return table;
  }
};

TEST_F(KnownTable, AnswersForEachPositionWhatTheSelectionAnswers) {
  const KivoKnownTable table = readAt(positionOf(u"5"));
  ASSERT_TRUE(table.holds(positionOf(u"1")));
  for (long at = table.start(); at < table.end(); ++at) {
    SCOPED_TRACE(at);
    EXPECT_TRUE(table.holds(at));
    EXPECT_GE(getColumnAt(static_cast<int>(at)), 0);
    long start = -1;
    long end = -1;
    getTableBounds(at, start, end);
    EXPECT_EQ(start, table.start());
    EXPECT_EQ(end, table.end());
    EXPECT_EQ(table.rowStartAt(at), tableRowBoundsAt(at).first);
  }
  EXPECT_FALSE(table.holds(positionOf(u"Before")));
  EXPECT_FALSE(table.holds(positionOf(u"After")));
  EXPECT_FALSE(table.holds(table.end()));
}

// A kept answer about a table that has since changed would place a person's rows wrongly.
TEST_F(KnownTable, IsForgottenOnceTheDocumentChangesOrAnotherIsActive) {
  const long five = positionOf(u"5");
  {
    KivoKnownTable table = readAt(five);
    setSelectionRange(2, 4);
    ASSERT_TRUE(table.holds(five)) << "moving the selection changes nothing";
    model().insertText(positionOf(u"8"), u"new row\r");
    EXPECT_FALSE(table.holds(five));
  }
  {
    KivoKnownTable table = readAt(positionOf(u"5"));
    ASSERT_TRUE(table.holds(positionOf(u"5")));
    makeDocument("other.docx", "Before\r1|2|3\r4|5|6\r7|8|9\rAfter");
    model().convertTextToTable({7, 24}, u'|');
    EXPECT_FALSE(table.holds(positionOf(u"5")));
  }
}

// A table in a cell is a table a position in the row may stand in: nothing is kept.
TEST_F(KnownTable, KeepsNothingWhereACellHoldsATable) {
  const long at = positionOf(u"5");
  model().insertText(at, u"x^y\r");
  model().convertTextToTable({at, at + 3}, u'^');
  const KivoKnownTable outer = readAt(positionOf(u"1"));
  EXPECT_FALSE(outer.holds(positionOf(u"1")));
  EXPECT_FALSE(outer.spans(positionOf(u"1")));
  const KivoKnownTable inner = readAt(positionOf(u"x"));
  EXPECT_TRUE(inner.holds(positionOf(u"y")));
  EXPECT_FALSE(inner.holds(positionOf(u"1")));
}

} // namespace
} // namespace kivo_test
