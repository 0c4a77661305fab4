// The tables the table services are tested on, in the running Word of the edit bracket tests:
// made from text, then given borders and one format per cell.
#pragma once

#include "kivo/word/services/word_state_fixture.h"

#include <string>

namespace kivo_test {

class TableServicesTest : public WordStateTest {
protected:
  // Rows of cells separated by ';' at the insertion point, turned into a table. The outer borders
  // get the widths 4, 6, 8, 12 and the colour 5, the inside ones keep a new table's 4; cell k (from
  // 0, in cell order) the width text "w<k>" and the values k and k + 10. The insertion point is
  // left in the first cell.
  static void makeTable(long at, const std::string &rows);
  static void formatCells(int count);
};

} // namespace kivo_test
