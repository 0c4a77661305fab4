/*
 * Walks the regions and their row lists in step and returns at the first mismatch, with a sentence
 * that quotes the words of the region or row. Row starts claimed by earlier regions are remembered
 * for the whole call, so inner regions must come before those that contain them.
 */
#include "kivo/generation/report_rows.h"

#include "kivo/generation/marker_search.h"
#include "kivo/generation/named_text.h"

#include <unordered_set>

namespace {

// Words enough to find the row by, cut where they would fill the line.
constexpr std::size_t kNamedWordsLength = 40;

std::string quoted(const std::string &words) {
  return "\"" + cutForNaming(words, kNamedWordsLength) + "\"";
}

std::string cellsInWords(int cells) {
  return std::to_string(cells) + (cells == 1 ? " cell" : " cells");
}

} // namespace

std::optional<KivoString> firstRowFault(const std::vector<KivoRowRegion> &regions,
                                        const std::vector<KivoRegionRows> &rows,
                                        const std::function<std::string(long, long)> &wordsIn) {
  std::unordered_set<long> inInnerRegions;
  for (std::size_t index = 0; index < regions.size() && index < rows.size(); ++index) {
    const KivoRowRegion &region = regions[index];
    const std::string repeat = " of the REPEAT " + commandNameOf(region.repeat->text).str();
    // Must come before the row loop, which dereferences this entry.
    if (!rows[index]) {
      return KivoString("the region " + quoted(wordsIn(region.from, region.to)) + repeat +
                        " is not rows of one table (a row of it was made text)");
    }
    const std::vector<int> &meant = region.repeat->templateRowCells;
    std::size_t shown = 0;
    for (const KivoReportRow &reported : *rows[index]) {
      // The order matters: a hidden row is skipped before the insert, so it claims no start and
      // does not advance the count.
      if (!reported.shown || !inInnerRegions.insert(reported.row.start).second) {
        continue;
      }
      const std::string row = quoted(wordsIn(reported.row.start, reported.row.end));
      // Tested before meant is indexed: with template cells {3, 2}, a third counted row arrives
      // with shown at 2 and is refused here instead of reading meant[2].
      if (shown == meant.size()) {
        return KivoString("the row " + row + repeat + " stands in its record's region past the " +
                          std::to_string(meant.size()) + " of the template's REPEAT");
      }
      if (reported.row.cells != meant[shown]) {
        return KivoString("the row " + row + repeat + " has " + cellsInWords(reported.row.cells) +
                          " where the template's row has " + std::to_string(meant[shown]));
      }
      ++shown;
    }
  }
  return std::nullopt;
}
