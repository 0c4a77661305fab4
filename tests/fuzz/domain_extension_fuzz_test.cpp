// Bounded fuzzing of the extension-file scanner and parser, whose input an administrator
// writes by hand: mutated files must parse or fail with one syntax error, and the scanner must
// account for every character it reads.
#include "kivo/domain/ext/domain_extension_parser.h"

#include "fuzz_rounds.h"
#include "support/recording_extension_actions.h"
#include "support/text_char_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kivo_fuzz::rounds;

using Token = KivoDomainExtensionToken;

// The first two seeds use the two class forms with their statements; the third holds a comment, CR
// LF line ends, stray characters and a string that is never closed.
const std::vector<std::string> extensionSeeds = {
    "CLASS WordFile FileSys.File\n  CRITERIA \"*.doc\"\n  CONSTRUCTOR reg %Filename% %Ext%\n"
    "  REMOVE ATTRIBUTE %Size%\n  REMOVE ATTRIBUTE Records\nEND_CLASS # end\n",
    "EXISTING_CLASS Plan.Project\n  NARY_RELATIONSHIP Docs FileSys.File %Folder% \"/*.doc\"\n"
    "  UNARY_RELATIONSHIP Home FileSys.Directory %Folder% \"\"\n  ATTRIBUTE Owner who %A b%\n"
    "  SOURCE %Notes%\n    ATTRIBUTE Author \"Author:\" \";\"\n    ATTRIBUTE S \"S:\"\n"
    "  END_SOURCE\nEND_CLASS\n",
    "# comment only\r\n\r\n%1 - \\ \"open string\n",
};

// Whole keywords can land inside other statements, and a lone quote or percent sign can open or
// close a token early. The zero byte is built by length, since a plain literal would give an empty
// string.
const std::vector<std::string> pieces = {
    "CLASS ",
    "END_CLASS",
    "EXISTING_CLASS ",
    "SOURCE ",
    "END_SOURCE",
    "ATTRIBUTE ",
    "CRITERIA ",
    "CONSTRUCTOR ",
    "REMOVE ",
    "UNARY_RELATIONSHIP ",
    "NARY_RELATIONSHIP ",
    "%v%",
    "%a b%",
    "\"q\"",
    "\n",
    "# c",
    "\"",
    "%",
    "x.y",
    "\r",
    std::string(1, '\0'),
};

// Makes one to six edits. A position may equal the length, so that text can also be added at the
// end.
std::string mutateExtension(std::string text, std::mt19937 &random) {
  int edits = 1 + static_cast<int>(random() % 6);
  for (int i = 0; i < edits; ++i) {
    std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    switch (random() % 4) {
    case 0:
      text.insert(at, pieces[random() % pieces.size()]);
      break;
    case 1:
      text.insert(at, 1, static_cast<char>(random() % 256));
      break;
    case 2:
      if (!text.empty())
        text.erase(at == text.size() ? at - 1 : at, 1 + random() % 8);
      break;
    case 3:
      if (!text.empty()) {
        std::size_t from = random() % text.size();
        // Repeats 1 to 24 characters from anywhere in the text, which can double a statement or
        // carry half a string elsewhere.
        text.insert(at, text.substr(from, 1 + random() % 24));
      }
      break;
    }
  }
  return text;
}

// Applied to both sides of the comparison, so blanks inside quoted tokens drop out as well, while
// line ends still have to match.
std::string withoutBlanks(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
  return text;
}

// Token texts and echoed characters, in the order read, give back the input up to its first
// byte 0, less the blanks skipped between tokens.
void expectScannerAccountsForEveryCharacter(const std::string &input) {
  kivo_test::TextSource text{input};
  std::ostringstream out;
  KivoDomainExtensionScanner scanner(text.source(), out);
  // The scanner echoes into the same stream that receives the token texts here, which is what
  // keeps the two in reading order.
  while (scanner.nextToken() != Token::END)
    out << scanner.tokenText();
  // Without a zero byte find() returns npos and the whole input is compared.
  ASSERT_EQ(withoutBlanks(out.str()), withoutBlanks(input.substr(0, input.find('\0'))))
      << testing::PrintToString(input);
}

// Echo and errors go to separate streams, so that the last check sees error text alone: some after
// a failure, none after a success.
void expectParseEndsCleanly(const std::string &input) {
  kivo_test::TextSource text{input};
  std::ostringstream echo;
  std::ostringstream errors;
  KivoDomainExtensionScanner scanner(text.source(), echo);
  kivo_test::RecordingActions actions;
  bool ok = parseDomainExtension(scanner, actions, errors);
  auto reports = std::count_if(actions.calls.begin(), actions.calls.end(), [](const auto &call) {
    return call.starts_with("reportDomainExtensionError");
  });
  ASSERT_EQ(reports, ok ? 0 : 1) << testing::PrintToString(input);
  if (!ok) {
    // The report must also be the last call, so no action follows a syntax error.
    ASSERT_TRUE(actions.calls.back().starts_with("reportDomainExtensionError syntax error "));
  }
  ASSERT_EQ(errors.str().empty(), ok);
}

TEST(DomainExtensionFuzz, MutatedFilesParseOrFailOnceAndLoseNoCharacter) {
  std::mt19937 random(kivo_fuzz::seed(20261212));
  for (int round = 0, count = rounds(100000); round < count; ++round) {
    std::string input = mutateExtension(extensionSeeds[round % extensionSeeds.size()], random);
    expectScannerAccountsForEveryCharacter(input);
    expectParseEndsCleanly(input);
    // A failed assertion in a helper leaves only that helper; this stops the test at the first bad
    // input.
    if (testing::Test::HasFatalFailure())
      return;
  }
}

} // namespace
