// The running Word of the facade tests with the C API answered by it too, and the tables the
// table services are tested on: made from text, then given borders and one format per cell.
#pragma once

#include "kivo/word/automation/word_facade_fixture.h"
#include "kivo/word/recording_dispatcher.h"

#include <string>

namespace kivo_test {

class TableServicesTest : public WordFacadeTest {
protected:
  void SetUp() override;

  // Rows of cells separated by ';' at the insertion point, turned into a table. The borders get
  // the widths 4, 6, 8, 12 and the colour 5; cell k (from 0, in cell order) the width text
  // "w<k>" and the values k and k + 10. The insertion point is left in the first cell.
  static void makeTable(long at, const std::string &rows);
  static void formatCells(int count);

  RecordingDispatcher dispatcher_;
};

} // namespace kivo_test
