// A document of "Before", a table of the rows "1|2|3", "4|5|6" and "7|8|9", and "After": the
// table the checks that read a table's rows are tried on.
#pragma once

#include "host/word/model/document.h"
#include "kivo/generation_support/generation_fixture.h"

#include <string>

namespace kivo_test {

class ThreeRowsTableTest : public GenerationTest {
protected:
  void SetUp() override {
    GenerationTest::SetUp();
    makeDocument("rows.docx", "Before\r1|2|3\r4|5|6\r7|8|9\rAfter");
    model().convertTextToTable({7, 24}, u'|');
  }
  host::word::Document &model() const { return engine().activeDocument().model(); }
  // Where the first `text` stands in the document.
  long positionOf(const std::u16string &text) const {
    return static_cast<long>(model().rawText({0, model().length()}).find(text));
  }
};

} // namespace kivo_test
