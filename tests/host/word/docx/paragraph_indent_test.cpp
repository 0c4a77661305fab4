#include "host/word/docx/paragraph_indent.h"

#include <gtest/gtest.h>

#include <string>

namespace host::word::docx {
namespace {

// The left indent moves to the next half inch, whatever else the paragraph keeps.
TEST(ParagraphIndent, MovesTheLeftIndentToTheNextStep) {
  const struct {
    const char *kept;
    const char *indented;
  } cases[] = {
      {"", "<w:ind w:left=\"720\"/>"},
      {"<w:jc w:val=\"center\"/>", "<w:ind w:left=\"720\"/><w:jc w:val=\"center\"/>"},
      {"<w:ind w:left=\"720\"/>", "<w:ind w:left=\"1440\"/>"},
      {"<w:ind w:left=\"360\" w:hanging=\"360\"/>", "<w:ind w:left=\"720\" w:hanging=\"360\"/>"},
      {"<w:ind w:start=\"1500\"/>", "<w:ind w:start=\"2160\"/>"},
      {"<w:ind w:left=\"-100\"/>", "<w:ind w:left=\"0\"/>"},
      {"<w:ind w:firstLine=\"200\"/>", "<w:ind w:firstLine=\"200\" w:left=\"720\"/>"},
      // A measure in other units is left to the person who wrote it.
      {"<w:ind w:left=\"1in\"/>", "<w:ind w:left=\"1in\"/>"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(indentedOneStep(c.kept), c.indented) << c.kept;
}

} // namespace
} // namespace host::word::docx
