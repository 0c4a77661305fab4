// Random hypertext command texts and message forms through their readers, and random line texts
// through the writers' cleaning: a text form always reads back as what was written, a message
// form gives either its command or one of the two error texts, and cleaning keeps every byte that
// is not markup.
#include "kivo/generation/hypertext_command.h"
#include "kivo/generation/output_markup.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using kivo_fuzz::randomText;

const std::string kAlphabet =
    "message Kivo gotoSourceObject \t\\x5C:\b\x11\x12\"'|,\xD0\x9E\xE5\xA0";

TEST(HypertextCommandFuzz, TextFormsReadBackAndMessageFormsAnswer) {
  std::mt19937 random(kivo_fuzz::seed(2917));
  for (int round = 0; round < kivo_fuzz::rounds(5000); ++round) {
    const std::string argument = randomText(random, kAlphabet, 40);
    const int kind = 1 + round % 2;
    const KivoHypertextCommand command(kind, argument);
    const KivoHypertextCommand read(command.toText());
    ASSERT_EQ(read.getKind(), kind) << argument;
    ASSERT_EQ(read.getArgument().str(), argument);
    ASSERT_EQ(extractHypertextCommand(command.toMessageText()), command.toText());

    const std::string message = randomText(random, kAlphabet, 40);
    const std::string extracted = extractHypertextCommand(message).str();
    if (extracted != "<INVALID MARKER SYNTAX>" && extracted != "<INVALID HYPERTEXT COMMAND>") {
      ASSERT_EQ("message Kivo " + extracted, message);
    }
    const KivoHypertextCommand any{KivoString(message)};
    ASSERT_GE(any.getKind(), 0);
    ASSERT_LE(any.getKind(), 2);
  }
}

TEST(HypertextCommandFuzz, CleaningDropsOnlyMarkup) {
  std::mt19937 random(kivo_fuzz::seed(3001));
  const std::string alphabet = "ab:\b\x11\x12\xD2\xD3\xD0\x9E\xE5\xA0\xB1\\";
  for (int round = 0; round < kivo_fuzz::rounds(5000); ++round) {
    const std::string text = randomText(random, alphabet, 60);
    std::string expected;
    for (char byte : text) {
      if (byte != '\b' && byte != '\x11' && byte != '\x12') {
        expected += byte;
      }
    }
    ASSERT_EQ(cleanOutputText(text).str(), expected);
  }
}

} // namespace
