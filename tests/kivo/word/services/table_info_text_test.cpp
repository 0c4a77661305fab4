// The tests the generator runs on MASTER texts before it converts a table, and the head the
// element edits write.
#include "kivo/word/services/table_info_text.h"

#include <gtest/gtest.h>

namespace {

struct MarkerTextCase {
  const char *text;
  bool tableInfo;
  bool table;
  bool row;
  bool flagSet;
};

class MarkerText : public testing::TestWithParam<MarkerTextCase> {};

TEST_P(MarkerText, AnswersEachTest) {
  const MarkerTextCase &row = GetParam();
  EXPECT_EQ(hasTableInfoMarker(row.text), row.tableInfo);
  EXPECT_EQ(hasTableMarker(row.text), row.table);
  EXPECT_EQ(hasRowMarker(row.text), row.row);
  EXPECT_EQ(isTableInfoFlagSet(row.text), row.flagSet);
}

INSTANTIATE_TEST_SUITE_P(
    Tails, MarkerText,
    testing::Values(
        MarkerTextCase{"M:FileSys:File:", false, false, false, false},
        MarkerTextCase{"M:FileSys:File:TABLEINFO:A:0:", true, false, false, false},
        MarkerTextCase{"M:FileSys:File:TABLEINFO:A:1:", true, false, false, true},
        MarkerTextCase{"M:x:TABLEINFO:A:0:Table:.15\":1:1:1:1:0:0:0:1:72pt:0:0:", true, true, false,
                       false},
        MarkerTextCase{"M:x:TABLEINFO:A:1:Row:.15\":0:0:0:0:0:0:0:0:", true, false, true, true},
        // The words elsewhere in the text, as a condition's value or a class name, are no tag.
        MarkerTextCase{"M:Db:Table:Name=Row:TABLEINFO:A:0:", true, false, false, false},
        MarkerTextCase{"M:x:TABLEINFO:A:0:Tables:", true, false, false, false},
        MarkerTextCase{"M:x:TABLEINFO:A:0:Table", true, true, false, false},
        MarkerTextCase{"M:x:TABLEINFO:A:", true, false, false, false},
        MarkerTextCase{"M:x:TABLEINFO", true, false, false, false},
        MarkerTextCase{"", false, false, false, false}));

TEST(TableInfoHead, ColonBeforeTheTagOnlyWhenTheTextLacksOne) {
  EXPECT_EQ(withTableInfoHead("M:FileSys:File:N=Contents", 0).str(),
            "M:FileSys:File:N=Contents:TABLEINFO:A:0:");
  EXPECT_EQ(withTableInfoHead("M:FileSys:File:", 1).str(), "M:FileSys:File:TABLEINFO:A:1:");
  EXPECT_TRUE(isTableInfoFlagSet(withTableInfoHead("M:x", 1)));
}

} // namespace
