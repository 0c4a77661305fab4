// The MASTER text written around a REPEAT, and rewritten with a new REPEAT text.
#include "kivo/word/elements/master_text.h"

#include <gtest/gtest.h>

namespace {

TEST(MasterText, RepeatTextsBecomeMasterTexts) {
  struct Case {
    const char *repeat;
    const char *present;
    const char *master;
  };
  const Case cases[] = {
      {"R:new:", "M:old:", "M:new:"},
      {"Q:new:", "M:old:TABLEINFO:A:1:", "M:new:TABLEINFO:A:1:"},
      {"R:new", "M:old:TABLEINFO:A:0:Row:", "M:new:TABLEINFO:A:0:Row:"},
      {"", "", "M"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(rewrittenMasterText(c.repeat, c.present).str(), c.master) << c.repeat;
  }
}

} // namespace
