// The look of a table as its MASTER marker records it: built from the table at the insertion
// point into the text of the table-information tail, read back from that text into a record of
// fixed size, and the recorded borders written to a table again.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

#include <array>

// Room of the record: a tail that announces more cells, or longer texts, is read only this far.
inline constexpr int kTableFormatMaxCells = 62;
inline constexpr int kTableFormatTextRoom = 10; // 9 characters and the end

using KivoTableFormatText = std::array<char, kTableFormatTextRoom>;

struct KivoTableCellFormat {
  KivoTableFormatText width{};
  short value1 = 0;
  short value2 = 0;
};

struct KivoTableFormat {
  short flag = 0;
  KivoTableFormatText gap{};
  // Line widths of the top, left, bottom, right and the two inside borders.
  std::array<short, 6> borderWidths{};
  short colour = 0;
  // The cells held, never more than kTableFormatMaxCells.
  short cellCount = 0;
  std::array<KivoTableCellFormat, kTableFormatMaxCells> cells{};
};

// The information of the table at the insertion point, for the tail after its tag: the gap
// text, the six border widths, the colour, the cell count n and n cell entries, each field
// followed by ':'. With twoRows the cells of the first two rows are taken. Leaves the selection
// in the table.
[[nodiscard]] KivoString buildTableInfo(KivoStatus &status, int twoRows);
// Reads the tail from the first "TABLEINFO" on; missing fields read as empty texts and 0.
[[nodiscard]] KivoTableFormat parseTableInfo(const KivoString &text);
// Writes the recorded borders to the selection's first table; Word applies the outer four
// widths and the colour.
void applyTableBorders(const KivoTableFormat &format);
