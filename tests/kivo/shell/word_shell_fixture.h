// The shell's commands against the word engine hosted in this program as the running Word: the
// temporary home of ShellTest (with the shipped help pages and the build's templates), Word
// connected, and documents written with marker comments as the editors write them.
#pragma once

#include "host/word/automation/running_word.h"
#include "kivo/shell/shell_fixture.h"

#include <string>
#include <vector>

namespace kivo_test {

struct MarkedText {
  // Text typed at the insertion point, or a marker when type is not negative.
  const char *text;
  int type = -1;
  int isEnd = 0;
};

class WordShellTest : public ShellTest {
protected:
  void SetUp() override;
  void TearDown() override;

  host::word::automation::WordEngine &engine() { return word_.engine(); }
  // A new active document of the pieces, saved under the name in the test's folder unless the
  // name is empty; answers the position of each marker, in order.
  std::vector<int> makeDocument(const std::vector<MarkedText> &pieces, const std::string &name);
  // The texts of the message boxes shown so far.
  static std::vector<std::string> shownTexts();
  // The files opened with their program so far.
  static std::vector<std::string> openedFiles();

  host::word::automation::RunningWord word_;
};

} // namespace kivo_test
