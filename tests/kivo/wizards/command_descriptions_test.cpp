// The readable lines of commands, from stored forms over the file-system domain.
#include "kivo/command/constant_primary.h"
#include "kivo/foundation/messages.h"
#include "kivo/wizards/command_descriptions.h"
#include "kivo/wizards/wizard_fixture.h"

namespace kivo_test {
namespace {

// Expected lines are built from the same string resources that the descriptions use, so a reworded
// message does not break the tests. What they check is which message is chosen and what is put
// into it.
class CommandDescriptions : public WizardTest {
protected:
  static std::string text(KivoMessageId id, const std::string &one = "",
                          const std::string &two = "") {
    return loadString(id, one, two).str();
  }
};

// Each row pairs one describing function with a stored form. Forms that cannot be decoded fully
// are included, and they must still give a line.
TEST_F(CommandDescriptions, EachCommandKindFromItsStoredForm) {
  // The part shared by all rows over kFiles; a condition or a sort order is appended to it.
  const std::string repeat = text(kMsgRepeatDescription, "Files", "File") +
                             text(kMsgRepeatPathDescription, "Dir.Contents");
  const std::string omit = "S:All:FileSys:Directory:Dir:FileSys:Directory:..OMIT";
  // The functions share one signature, so a plain function pointer can select the kind of command.
  struct Case {
    KivoString (*describe)(const KivoString &);
    std::string stored;
    std::string expected;
  };
  // Steps of a path turn into dotted names: "U=ParentDirectory" followed by SimpleName gives
  // ".ParentDirectory.SimpleName". An unknown attribute is joined to the variable instead, and the
  // second insert stays empty. For the recursive repeat only the first name, Sub, is shown, not
  // Sub2. A limit whose domain is unknown falls back to the alternative line with an empty text.
  const Case cases[] = {
      {connectorCommandText, openText(), text(kMsgOpenDescription, "Dir", "FileSys Directory")},
      // Not decoded: the stored form itself.
      {connectorCommandText, "C:Dir:NoSuchDomain:Directory:", "C:Dir:NoSuchDomain:Directory:"},
      {fieldCommandText, kFileName, text(kMsgDisplayDescription, "Files", ".SimpleName")},
      {fieldCommandText, "F:Files:FileSys:File:U=ParentDirectory:SimpleName:SAAA:",
       text(kMsgDisplayDescription, "Files", ".ParentDirectory.SimpleName")},
      {fieldCommandText, "F:Files:FileSys:File::NoSuchAttribute:SAAA:",
       text(kMsgDisplayDescription, "Files.NoSuchAttribute", "")},
      {replicatorCommandText, kFiles, repeat},
      {replicatorCommandText, std::string(kFiles) + "==A:FileSys:File::SimpleName:Sa",
       repeat + text(kMsgRepeatConditionDescription, "<Self>.SimpleName = \"a\"")},
      {replicatorCommandText, std::string(kFiles) + ":U:NR:FileSys:File::SimpleName",
       repeat + text(kMsgRepeatSortDescription, "unique numeric reverse <Self>.SimpleName")},
      {replicatorCommandText,
       "R:Sub:FileSys:Directory:D:FileSys:Directory:N=Contents:|Sub2:FileSys:Directory:^2:Sub:"
       "FileSys:Directory:N=Contents:",
       text(kMsgRepeatDescription, text(kMsgRecursiveName, "Sub"), "Directory") +
           text(kMsgRepeatPathDescription, "D.Contents")},
      {stipulatorCommandText, kAll,
       text(kMsgLimitDescription, "All", "Directory") + text(kMsgRepeatPathDescription, "Dir")},
      {stipulatorCommandText, "S:Up:FileSys:Directory:Files:FileSys:File:S=DirectoryObject.U=ParentDirectory:",
       text(kMsgLimitDescription, "Up", "Directory") + text(kMsgRepeatPathDescription, "Files") +
           ".DirectoryObject.ParentDirectory"},
      {stipulatorCommandText, omit,
       text(kMsgAlternativeDescription, text(kMsgOmitDescription, "Dir"))},
      {stipulatorCommandText, "S:All:FileSys:Directory:Dir:FileSys:Directory:..OTHERWISE",
       text(kMsgAlternativeDescription, text(kMsgOtherwiseDescription, "Dir"))},
      {stipulatorCommandText, "S:All:NoSuchDomain:", text(kMsgAlternativeDescription, "")},
  };
  for (const Case &row : cases)
    EXPECT_EQ(row.describe(row.stored).str(), row.expected) << row.stored;
}

// Parses each stored condition and compares its readable text.
TEST_F(CommandDescriptions, ConditionsLoseTheirParenthesesAndShowThePromptBare) {
  struct Case {
    std::string stored;
    std::string expected;
  };
  // An empty variable name, as in "==A:FileSys", reads as <Self>, while "AFiles:" reads as Files.
  // The third row groups its OR under the AND, but the text shows no parentheses, so it cannot be
  // parsed back to the same condition. The IN list ends with a blank, which the comparison
  // includes.
  const Case cases[] = {
      {"==A:FileSys:File::SimpleName:S\x06", "<Self>.SimpleName = <PROMPT>"},
      {"!~AFiles:FileSys:File:U=ParentDirectory:SimpleName:Sx",
       "Files.ParentDirectory.SimpleName NOT LIKE \"x\""},
      {"A==A:FileSys:File::SimpleName:Sa:PO==A:FileSys:File::Text:Sb:>=A:FileSys:File::Text:Sc",
       "<Self>.SimpleName = \"a\" AND <Self>.Text = \"b\" OR <Self>.Text >= \"c\""},
      {"C:FileSys:File", "<Self> IS File"},
      {"IA:FileSys:File::SimpleName:Sa,Sb", "<Self>.SimpleName IN [\"a\", \"b\"] "},
      {"N==A:FileSys:File::SimpleName:Sa", "<Expression type not supported>"},
  };
  for (const Case &row : cases) {
    KivoStatus status;
    KivoString stored(row.stored);
    const GeneralPredicate condition(status, stored);
    // The last row has to parse as well, so its "not supported" text comes from the description
    // and not from a failed read.
    ASSERT_TRUE(status.isOk()) << row.stored << ": " << status.getMessage();
    EXPECT_EQ(conditionText(condition).str(), row.expected) << row.stored;
  }
}

// The value's type decides the form: a float gets three decimals and an integer reads as TRUE or
// FALSE. All are quoted, even the undefined value; only the prompt character stands bare.
TEST_F(CommandDescriptions, ConstantsByTheirValueType) {
  // Wraps the value as the operand of a condition, since operandText takes a primary and not a
  // bare value.
  const auto constant = [](const KivoValue &value) {
    return operandText(GeneralPrimary(ConstantPrimary(value))).str();
  };
  EXPECT_EQ(constant(KivoValue(2.5f)), "\"2.500\"");
  EXPECT_EQ(constant(KivoValue(1)), "\"TRUE\"");
  EXPECT_EQ(constant(KivoValue(0)), "\"FALSE\"");
  EXPECT_EQ(constant(KivoValue(KivoString("a.txt"), true)), "\"a.txt\"");
  EXPECT_EQ(constant(KivoValue(KivoString("\x06"), false)), "<PROMPT>");
  EXPECT_EQ(constant(KivoValue()), "\"<undefined>\"");
}

} // namespace
} // namespace kivo_test
