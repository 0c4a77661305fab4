// The rows of the table regions of a report made in place against what the run meant: each
// region of a REPEAT over table rows is rows of one table, as many as the template's REPEAT spans,
// each with the cells of the template's row it was made from. A row a person added under a
// record's rows lies outside every region and is not checked; rows the run hid do not show and
// are passed over.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/generation/report_pairs.h"
#include "kivo/generation/table_rows.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct KivoReportRow {
  KivoTableRow row;
  bool shown = true;
};

// The rows of a region, none when they are not rows of one table.
using KivoRegionRows = std::optional<std::vector<KivoReportRow>>;

// What the first region (in the order given, inner ones first) whose rows break the report
// found, in the words the refusal tells; none when every region holds. A row that belongs to an
// inner region given earlier belongs to that region alone. `wordsIn` reads the words of a range
// of the report, to name a row or a region by.
[[nodiscard]] std::optional<KivoString>
firstRowFault(const std::vector<KivoRowRegion> &regions, const std::vector<KivoRegionRows> &rows,
              const std::function<std::string(long from, long to)> &wordsIn);
