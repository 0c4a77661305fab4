/*
 * Checks the text form of hypertext commands, a verb, one blank and an argument, in both
 * directions. Commands are built from a kind and an argument, written out bare and with the
 * "message Kivo " prefix, then parsed or unwrapped again. The remaining tests fix what comes back
 * for unknown verbs, kinds out of range and messages of another shape.
 */
#include "kivo/generation/hypertext_command.h"

#include <gtest/gtest.h>

namespace {

// The text is the expected bare form, without the message prefix.
struct RoundTrip {
  int kind;
  std::string argument;
  std::string text;
};

TEST(HypertextCommand, TextFormsReadBackWhateverTheArgumentHolds) {
  const std::string longArgument(100000, 'a');
  const RoundTrip rows[] = {
      {1, "Plan.docx@42", "gotoDocumentElement Plan.docx@42"},
      {1, "My Plan.docx@42", "gotoDocumentElement My Plan.docx@42"},
      {2, "FileSys:File:Filename=/tmp/a b", "gotoSourceObject FileSys:File:Filename=/tmp/a b"},
      {2, "", "gotoSourceObject "},
      {2, "D:C:\"quoted\", 'single'|pipe;semi",
       "gotoSourceObject D:C:\"quoted\", 'single'|pipe;semi"},
      {2, "  leading and trailing  ", "gotoSourceObject   leading and trailing  "},
      {1, "Отчёт 報告.docx@7", "gotoDocumentElement Отчёт 報告.docx@7"},
      {2, longArgument, "gotoSourceObject " + longArgument},
  };
  // The argument is neither quoted nor escaped: the first blank ends the verb and the rest is
  // taken as it stands. With two leading blanks in the argument, three follow the verb and two are
  // read back.
  for (const RoundTrip &row : rows) {
    const KivoHypertextCommand command(row.kind, row.argument);
    EXPECT_EQ(command.toText().str(), row.text);
    EXPECT_EQ(command.toMessageText().str(), "message Kivo " + row.text);
    const KivoHypertextCommand read(command.toText());
    // The failure message is cut to 60 characters because one row is over 100000 long.
    EXPECT_EQ(read.getKind(), row.kind) << row.text.substr(0, 60);
    EXPECT_EQ(read.getArgument().str(), row.argument);
    EXPECT_EQ(extractHypertextCommand(command.toMessageText()).str(), row.text);
  }
}

TEST(HypertextCommand, VerbsAreExactAndUnknownKindsHaveNone) {
  EXPECT_EQ(hypertextKind("gotoDocumentElement"), 1);
  EXPECT_EQ(hypertextKind("gotoSourceObject"), 2);
  EXPECT_EQ(hypertextKind("GotoSourceObject"), 0);
  EXPECT_EQ(hypertextKind("gotoSourceObject "), 0);
  EXPECT_EQ(hypertextKind(""), 0);
  EXPECT_EQ(hypertextVerb(0).str(), "<INVALID COMMAND>");
  EXPECT_EQ(hypertextVerb(3).str(), "");
  EXPECT_EQ(hypertextVerb(-1).str(), "");

  EXPECT_EQ(KivoHypertextCommand(0, "x").toText().str(), "<INVALID COMMAND> x");
  // An unknown verb gives kind 0, yet the argument after the blank is kept.
  const KivoHypertextCommand upperCase("GOTODOCUMENTELEMENT a@1");
  EXPECT_EQ(upperCase.getKind(), 0);
  EXPECT_EQ(upperCase.getArgument().str(), "a@1");
  // Without a blank even a known verb reads as kind 0, whereas "gotoSourceObject " with an empty
  // argument keeps its kind.
  const KivoHypertextCommand noBlank("gotoDocumentElement");
  EXPECT_EQ(noBlank.getKind(), 0);
  EXPECT_EQ(noBlank.getArgument().str(), "");
}

// Errors come back as text in place of the command. A message needs two blanks before anything is
// extracted, so "message Kivo" is a syntax error while "message Kivo " gives an empty command. The
// prefix has to match exactly, in case and spacing.
TEST(HypertextCommand, MessageFormsThatAreNotOursSayWhy) {
  const std::pair<const char *, const char *> rows[] = {
      {"", "<INVALID MARKER SYNTAX>"},
      {"message", "<INVALID MARKER SYNTAX>"},
      {"message Kivo", "<INVALID MARKER SYNTAX>"},
      {"message Kivo ", ""},
      {"message kivo gotoSourceObject x", "<INVALID HYPERTEXT COMMAND>"},
      {"message  Kivo gotoSourceObject x", "<INVALID HYPERTEXT COMMAND>"},
      {"note Kivo gotoSourceObject x", "<INVALID HYPERTEXT COMMAND>"},
      {"message Kivo gotoSourceObject a b", "gotoSourceObject a b"},
  };
  for (const auto &[message, expected] : rows) {
    EXPECT_EQ(extractHypertextCommand(message).str(), expected) << message;
  }
}

} // namespace
