// A document holding three markers for the comment tests of the facade.
#pragma once

#include "kivo/word/automation/word_facade_fixture.h"

namespace kivo_test {

// "Alpha " [OPEN1] "Beta " [DISPLAY2] "Gamma " [REPEAT3] "end": marks at 6, 12 and 19, none of
// them hidden.
class MarkedDocument : public WordFacadeTest {
protected:
  void SetUp() override {
    WordFacadeTest::SetUp();
    appendText("Alpha Beta Gamma end");
    // Last first, so that each mark goes where the text says.
    addMarkerAt(17, "REPEAT", "R:repeat");
    addMarkerAt(11, "DISPLAY", "D:display");
    addMarkerAt(6, "OPEN", "O:open");
  }
};

} // namespace kivo_test
