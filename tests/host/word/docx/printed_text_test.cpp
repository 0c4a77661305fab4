// Text is marked to keep its spaces exactly where a reader could otherwise change it: blanks at
// its ends, two blanks together, a tab or a line end anywhere; single blanks between words not.
#include "host/word/docx/printed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::word::docx::needsPreservedSpace;

TEST(PrintedText, MarksTextToKeepItsSpacesOnlyWhereAReaderWouldChangeThem) {
  const std::pair<std::string, bool> cases[] = {
      {"", false},           {"word", false},       {"a b c", false},
      {"\xC2\xA0 x", false}, {" ", true},           {" lead", true},
      {"trail ", true},      {"two  blanks", true}, {"end  ", true},
      {"a\tb", true},        {"a\nb", true},        {"a\rb", true},
      {"\t", true},          {"x \ty", true},       {"one blank then  two", true},
  };
  for (const auto &[text, marked] : cases)
    EXPECT_EQ(needsPreservedSpace(text), marked) << '"' << text << '"';
}

} // namespace
