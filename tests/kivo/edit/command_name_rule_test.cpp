/*
 * Checks which characters bar a name from a command, the empty name passing, and that proposed
 * names have them replaced by underscores.
 */
#include "kivo/edit/command_name_rule.h"

#include <gtest/gtest.h>

TEST(CommandNameRule, RefusesBlanksAndEverySeparatorOfTheStoredForms) {
  struct Case {
    const char *name;
    bool refused;
  } const cases[] = {
      {"Files", false},     {"Doc_2", false},  {"Größe", false}, {"My Files", true},
      {"a:b", true},        {"a.b", true},     {"a=b", true},    {"a|b", true},
      {"a,b", true},        {"tab\there", true}, {"", false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(holdsRefusedNameCharacter(c.name), c.refused) << c.name;
  }
}

TEST(CommandNameRule, ProposedNamesNeverHoldARefusedCharacter) {
  EXPECT_EQ(proposedCommandName("File System Directory"), "File_System_Directory");
  EXPECT_EQ(proposedCommandName("a.b:c=d|e,f"), "a_b_c_d_e_f");
  // Blank, period and blank stand together here; whether they become one underscore or three is
  // left open.
  EXPECT_FALSE(holdsRefusedNameCharacter(proposedCommandName("x . y")));
}
