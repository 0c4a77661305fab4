/*
 * Feeds literal texts to the extension-file scanner and checks three results: the tokens, the
 * bytes echoed because no token took them, and the line count. scan() drains one input until END
 * and flattens what it saw into strings, so a table of cases can be compared with plain equality.
 * The tests on line counting and on the end of the input drive a scanner directly, since they look
 * at its state between two calls.
 */
#include "kivo/domain/ext/domain_extension_scanner.h"

#include "support/text_char_source.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Token = KivoDomainExtensionToken;

// The outcome of one complete scan. The line number is the scanner's count once END has been
// returned.
struct Scanned {
  std::string tokens; // "code:text" items joined by "|"
  std::string echoed;
  int lastLine = 0;
};

// Each call builds its own source, echo stream and scanner, so no case inherits a line count or
// leftover text from the one before.
Scanned scan(const std::string &input) {
  kivo_test::TextSource text{input};
  std::ostringstream echo;
  KivoDomainExtensionScanner scanner(text.source(), echo);
  Scanned result;
  // END stops the loop before anything is appended, so it has no item in the result, and an input
  // without tokens gives an empty string.
  for (Token token; (token = scanner.nextToken()) != Token::END;) {
    if (!result.tokens.empty())
      result.tokens += "|";
    // The token text is taken before the next nextToken() call replaces it.
    result.tokens += std::to_string(static_cast<int>(token)) + ":" + scanner.tokenText().str();
  }
  result.echoed = echo.str();
  result.lastLine = scanner.lineNumber();
  return result;
}

TEST(DomainExtensionScanner, CutsTokensByLongestMatchWithKeywordsWinningTies) {
  struct Case {
    std::string input;
    std::string tokens;
    std::string echoed;
  };
  // The third column holds what no rule took; blanks and tabs are dropped without an echo. In
  // "9abc 12.5" the digits 9, 1 and 2 are echoed as "912", while a dot may begin a name and so
  // ".5" is a token.
  const std::vector<Case> cases = {
      {"CLASS END_CLASS CRITERIA CONSTRUCTOR REMOVE ATTRIBUTE",
       "257:CLASS|258:END_CLASS|260:CRITERIA|262:CONSTRUCTOR|263:REMOVE|264:ATTRIBUTE", ""},
      {"UNARY_RELATIONSHIP NARY_RELATIONSHIP SOURCE END_SOURCE EXISTING_CLASS",
       "266:UNARY_RELATIONSHIP|267:NARY_RELATIONSHIP|269:SOURCE|270:END_SOURCE|271:EXISTING_CLASS",
       ""},
      // Lower or mixed case, or anything appended, makes a name.
      {"class Class CLASSX CLASS1 CLASS. END_CLASS_ ENDCLASS End_Source",
       "259:class|259:Class|259:CLASSX|259:CLASS1|259:CLASS.|259:END_CLASS_|259:ENDCLASS|"
       "259:End_Source",
       ""},
      {"FileSys.File .x _a@b.c9 my@name", "259:FileSys.File|259:.x|259:_a@b.c9|259:my@name", ""},
      // A name cannot begin with a digit: the digits are skipped and echoed.
      {"9abc 12.5", "259:abc|259:.5", "912"},
      {"%Folder Name% %a%%b%", "265:%Folder Name%|265:%a%|265:%b%", ""},
      // No variable: a digit or blank after the percent sign, a tab, a dot, a missing close.
      {"%1st% x", "259:st|259:x", "%1%"},
      {"% a%", "259:a", "%%"},
      {"%a\tb%", "259:a|259:b", "%%"},
      {"%a.b%", "259:a.b", "%%"},
      {"%open ended\nnext", "259:open|259:ended|268:\n|259:next", "%"},
      {"\"a \"\"\" \"two\nlines\"", "261:\"a \"|261:\"\"|261:\"two\nlines\"", ""},
      {"\"no close", "261:\"no close", ""},
      {"\"#not a comment\"", "261:\"#not a comment\"", ""},
      {"# only a comment", "268:# only a comment", ""},
      {"END_SOURCE # done\n", "270:END_SOURCE|268:# done|268:\n", ""},
      {"a\r\nb \\ - / : , ;", "259:a|268:\n|259:b", "\r\\-/:,;"},
      // A byte 0 ends the input like the end of the file.
      {std::string("CLASS\0CLASS", 11), "257:CLASS", ""},
      // Bytes above 127 are word characters: UTF-8 names stay whole.
      {"Gr\xc3\xb6\xc3\x9f"
       "e %M\xc3\xa4rz%",
       "259:Gr\xc3\xb6\xc3\x9f"
       "e|265:%M\xc3\xa4rz%",
       ""},
  };
  for (const Case &c : cases) {
    Scanned result = scan(c.input);
    // PrintToString shows line ends and other control characters escaped, so a failing case can be
    // recognised in the report.
    EXPECT_EQ(result.tokens, c.tokens) << testing::PrintToString(c.input);
    EXPECT_EQ(result.echoed, c.echoed) << testing::PrintToString(c.input);
  }
}

TEST(DomainExtensionScanner, CountsEveryLineEndReadButNotOnesGivenBack) {
  kivo_test::TextSource text{"NAME\n\"one\ntwo\" # x\n%a\n"};
  std::ostringstream echo;
  KivoDomainExtensionScanner scanner(text.source(), echo);
  std::vector<int> lines;
  while (scanner.nextToken() != Token::END)
    lines.push_back(scanner.lineNumber());
  // The name and the comment read their line end ahead and give it back uncounted.
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 3, 4, 4, 5}));
  // The percent sign of "%a" has no partner on its line, so it is echoed and a is cut as a name.
  EXPECT_EQ(echo.str(), "%");
}

// Each kind of token whose length the input decides is given 10000 characters, and the exact
// comparison would show a text that was cut off or split.
TEST(DomainExtensionScanner, TakesTokensOfAnyLength) {
  const std::string name(10000, 'n');
  const std::string quoted = "\"" + std::string(10000, 'q') + "\"";
  const std::string variable = "%" + std::string(10000, 'v') + "%";
  Scanned result = scan(name + " " + quoted + " " + variable + " #" + std::string(10000, 'c'));
  EXPECT_EQ(result.tokens, "259:" + name + "|261:" + quoted + "|265:" + variable + "|268:#" +
                               std::string(10000, 'c'));
}

// A caller may ask again after END: the answer stays the same, and the text of the last real
// token, here "x", is gone.
TEST(DomainExtensionScanner, KeepsAnsweringEndAfterTheInputEnds) {
  kivo_test::TextSource text{"x"};
  std::ostringstream echo;
  KivoDomainExtensionScanner scanner(text.source(), echo);
  EXPECT_EQ(scanner.nextToken(), Token::NAME);
  EXPECT_EQ(scanner.nextToken(), Token::END);
  EXPECT_EQ(scanner.nextToken(), Token::END);
  EXPECT_EQ(scanner.tokenText(), "");
}

} // namespace
