// The check of the rows of a report's table regions, on the regions a walk of its comments found
// and the rows read for each: a row of a region with another count of cells than the template's
// row at its place, a row more than the template's, rows made text; rows of an inner region
// belong to it alone, rows the run hid are passed over. Through the program the refusal is
// tested in kivo_in_place_report_checks_test.cpp.
#include "kivo/generation/report_rows.h"

#include <gmock/gmock.h>

#include <memory>

namespace {

using testing::HasSubstr;

const KivoString kRowsRepeat("R:Row:FileSys:FileRecord:People:FileSys:File:N=Records:");
const KivoString kLinesRepeat("R:Line:FileSys:FileRecord:Lines:FileSys:File:N=Records:");

// Rows of ten positions each, named by their start.
KivoReportRow row(long start, int cells, bool shown = true) {
  return {{start, start + 10, cells}, shown};
}

// A region of the REPEAT whose template rows have these counts of cells.
KivoRowRegion region(long from, long to, const KivoString &repeat, std::vector<int> cells) {
  return {from, to, std::make_shared<const KivoRowRepeat>(KivoRowRepeat{repeat, std::move(cells)})};
}

std::string wordsIn(long from, long to) {
  return "row " + std::to_string(from) + "-" + std::to_string(to);
}

struct Checked {
  const char *name;
  std::vector<KivoRowRegion> regions;
  std::vector<KivoRegionRows> rows;
  const char *found; // none when the rows hold
};

TEST(ReportRowsCheck, EachShownRowOfARegionHasTheCellsOfTheTemplatesRowAtItsPlace) {
  const KivoRowRegion one = region(0, 5, kRowsRepeat, {2});
  const KivoRowRegion two = region(0, 15, kRowsRepeat, {2, 3});
  // An inner REPEAT's region in the outer one's rows: its row is checked against its own
  // template's, and not again as a row of the outer region.
  const KivoRowRegion inner = region(10, 15, kLinesRepeat, {4});
  const KivoRowRegion outer = region(0, 25, kRowsRepeat, {2});
  const Checked cases[] = {
      {"the template's cells", {one}, {std::vector{row(0, 2)}}, nullptr},
      {"a cell more",
       {one},
       {std::vector{row(0, 3)}},
       "the row \"row 0-10\" of the REPEAT Row has 3 cells where the template's row has 2"},
      {"a cell less", {one}, {std::vector{row(0, 1)}}, "has 1 cell where the template's row has 2"},
      {"two rows as the template's", {two}, {std::vector{row(0, 2), row(10, 3)}}, nullptr},
      {"two rows, the second unlike the template's second",
       {two},
       {std::vector{row(0, 2), row(10, 2)}},
       "\"row 10-20\" of the REPEAT Row has 2 cells"},
      {"a row more than the template's",
       {one},
       {std::vector{row(0, 2), row(10, 2)}},
       "the row \"row 10-20\" of the REPEAT Row stands in its record's region past the 1 of "
       "the template's REPEAT"},
      {"a row the run hid, of another shape",
       {one},
       {std::vector{row(0, 2), row(10, 5, false)}},
       nullptr},
      {"made text",
       {one},
       {std::nullopt},
       "the region \"row 0-5\" of the REPEAT Row is not rows of one table"},
      {"an inner region's rows",
       {inner, outer},
       {std::vector{row(10, 4)}, std::vector{row(0, 2), row(10, 4), row(20, 5, false)}},
       nullptr},
      {"an inner region's row unlike its template's",
       {inner, outer},
       {std::vector{row(10, 2)}, std::vector{row(0, 2), row(10, 2)}},
       "the row \"row 10-20\" of the REPEAT Line has 2 cells where the template's row has 4"},
      {"the second region's row",
       {one, region(20, 25, kRowsRepeat, {2})},
       {std::vector{row(0, 2)}, std::vector{row(20, 3)}},
       "\"row 20-30\" of the REPEAT Row has 3"},
  };
  for (const Checked &c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<KivoString> fault = firstRowFault(c.regions, c.rows, wordsIn);
    if (c.found == nullptr) {
      EXPECT_FALSE(fault) << fault->str();
    } else {
      ASSERT_TRUE(fault);
      EXPECT_THAT(fault->str(), HasSubstr(c.found));
    }
  }
}

} // namespace
