// A program that exports no "wdCommandDispatch": the C API runs nothing and reports failure.
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/capi/word_api_state.h"
#include "kivo/word/capi/word_api_tables.h"
#include "kivo/word/capi/word_dispatch.h"

#include <gtest/gtest.h>

namespace {

TEST(MissingWordDispatcher, WrappersFailWithoutCallingThroughNull) {
  EXPECT_EQ(wordCommandDispatchEntry(), nullptr);
  wordSelectTable();
  EXPECT_NE(wordLastResult(), 0);
  EXPECT_EQ(wordGetSelectionStart(), 0);
  EXPECT_EQ(wordGetRangeText(0, 10).str(), "");
  EXPECT_EQ(wordGetTableSeparator(), '\t');
  EXPECT_NE(wordAddCommand(1, "kivoGenerate", nullptr), 0);
  WordCommandBuffer buffer;
  EXPECT_NE(callWordCommand(buffer, 131, 0, nullptr, 0, ""), 0);
}

} // namespace
