/*
 * Feeds extension text through the scanner into the parser and compares the resulting action calls
 * as strings. The parser pulls tokens from the scanner and calls an action as soon as it has
 * recognized a part, passing the text of the token just read. Calls made before a syntax error
 * therefore stay made, and the error report comes as the last call. Error text and characters the
 * scanner skips go to two separate streams, so the tests can check each by itself.
 */
#include "kivo/domain/ext/domain_extension_parser.h"

#include "support/recording_extension_actions.h"
#include "support/text_char_source.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

struct Parsed {
  bool ok = false;
  Calls calls;
  std::string errors;
  std::string echoed;
  std::size_t charactersRead = 0;
};

// Runs one parse with fresh objects, so no line count or recorded call carries over between
// inputs. The number of characters taken from the source is kept to show how far the parser read.
Parsed parse(const std::string &input) {
  kivo_test::TextSource text{input};
  std::ostringstream echo;
  std::ostringstream errors;
  KivoDomainExtensionScanner scanner(text.source(), echo);
  kivo_test::RecordingActions actions;
  Parsed result;
  result.ok = parseDomainExtension(scanner, actions, errors);
  result.calls = actions.calls;
  result.errors = errors.str();
  result.echoed = echo.str();
  result.charactersRead = text.read;
  return result;
}

// Two tests start from this same block, one followed by a valid block and one by a broken block.
// REMOVE ATTRIBUTE leads to different actions depending on its token: a variable goes to
// add_remove_attr and a plain name to add_remove_reln.
const Calls subclassCalls = {
    "make_subclass WordFile",      "add_subclass_name WordFile",
    "add_class_name FileSys.File", "add_criteria \"*.doc\"",
    "add_script_name register",    "add_script_arg %Filename%",
    "add_script_arg %Extension%",  "add_remove_attr %Size%",
    "add_remove_reln Records",     "finish_subclass",
};

TEST(DomainExtensionParser, CallsTheActionsInGrammarOrderWithTheTokenJustRead) {
  const std::string file = "# A subclass of files.\n"
                           "CLASS WordFile FileSys.File\n"
                           "  CRITERIA \"*.doc\"\n"
                           "\n"
                           "  CONSTRUCTOR register %Filename% %Extension%  # two arguments\n"
                           "  REMOVE ATTRIBUTE %Size%\n"
                           "  REMOVE ATTRIBUTE Records\n"
                           "END_CLASS\n"
                           "EXISTING_CLASS Plan.Project\n"
                           "  NARY_RELATIONSHIP Documents FileSys.File %Folder% \"/*.doc\"\n"
                           "  UNARY_RELATIONSHIP Home FileSys.Directory %Folder% \"\"\n"
                           "  ATTRIBUTE Owner whoowns %Folder% %Name%\n"
                           "  SOURCE %Notes%\n"
                           "    ATTRIBUTE Author \"Author:\" \";\"\n"
                           "    # a comment line counts as a line\n"
                           "    ATTRIBUTE Status \"Status:\"\n"
                           "  END_SOURCE # done\n"
                           "END_CLASS\n";
  Calls expected = subclassCalls;
  // The class name is passed twice, first to open the block and then to set the name. Actions
  // shown without text, such as begin_nary_reln, mark the start or end of a part. Comments and
  // blank lines produce no calls.
  const Calls existing = {
      "begin_existing_class Plan.Project",
      "set_existing_class_name Plan.Project",
      "begin_nary_reln",
      "enter_reln_name Documents",
      "enter_reln_target FileSys.File",
      "enter_reln_variable %Folder%",
      "enter_reln_text \"/*.doc\"",
      "add_reln",
      "begin_unary_reln",
      "enter_reln_name Home",
      "enter_reln_target FileSys.Directory",
      "enter_reln_variable %Folder%",
      "enter_reln_text \"\"",
      "add_reln",
      "begin_script_attr",
      "enter_attr_name Owner",
      "enter_attr_command whoowns",
      "add_attr_arg %Folder%",
      "add_attr_arg %Name%",
      "add_script_attr",
      "begin_source",
      "enter_source_variable %Notes%",
      "begin_keyword",
      "enter_keyword_name Author",
      "enter_keyword_text \"Author:\"",
      "enter_keyword_end \";\"",
      "add_keyword",
      "begin_keyword",
      "enter_keyword_name Status",
      "enter_keyword_text \"Status:\"",
      // Without a second string the action sees the line end that follows.
      "enter_keyword_end \n",
      "add_keyword",
      "add_source",
      "apply_existing_class",
  };
  expected.insert(expected.end(), existing.begin(), existing.end());
  Parsed result = parse(file);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.calls, expected);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.echoed, "");
}

TEST(DomainExtensionParser, AcceptsFilesWithoutBlocksAndLoneLinesWhereverALineMayEnd) {
  struct Case {
    std::string input;
    Calls calls;
  };
  // Input without blocks is valid, even when its last line has no line end. A comment counts as a
  // line, both as the required line inside an empty block and as the end of a block: END_CLASS
  // followed by a comment passes at the end of the input, where a bare END_CLASS would not.
  const std::vector<Case> cases = {
      {"", {}},
      {"\n\n# only comments\n   \t\n# no final line end", {}},
      {"CLASS a FileSys.File\n# a comment is a line\nEND_CLASS # closed by a comment",
       {"make_subclass a", "add_subclass_name a", "add_class_name FileSys.File",
        "finish_subclass"}},
      {"EXISTING_CLASS D.C\n\nEND_CLASS\n",
       {"begin_existing_class D.C", "set_existing_class_name D.C", "apply_existing_class"}},
      {"EXISTING_CLASS D.C\nSOURCE %T%\n\nEND_SOURCE\nEND_CLASS\n",
       {"begin_existing_class D.C", "set_existing_class_name D.C", "begin_source",
        "enter_source_variable %T%", "add_source", "apply_existing_class"}},
      // Carriage returns the text-mode reader missed are skipped and echoed.
      {"CLASS a FileSys.File\r\nCRITERIA \"x\"\r\nEND_CLASS\r\n",
       {"make_subclass a", "add_subclass_name a", "add_class_name FileSys.File",
        "add_criteria \"x\"", "finish_subclass"}},
      // Two constructor lines: every variable reaches the actions.
      {"CLASS a F.b\nCONSTRUCTOR one %x%\nCONSTRUCTOR two %y%\nEND_CLASS\n",
       {"make_subclass a", "add_subclass_name a", "add_class_name F.b", "add_script_name one",
        "add_script_arg %x%", "add_script_name two", "add_script_arg %y%", "finish_subclass"}},
  };
  for (const Case &c : cases) {
    Parsed result = parse(c.input);
    EXPECT_TRUE(result.ok) << testing::PrintToString(c.input);
    EXPECT_EQ(result.calls, c.calls) << testing::PrintToString(c.input);
    EXPECT_EQ(result.errors, "") << testing::PrintToString(c.input);
  }
  // Row 5 is the one with carriage returns, one on each of its three lines. They reach the echo
  // stream and do not disturb the parse.
  EXPECT_EQ(parse(cases[5].input).echoed, "\r\r\r");
}

TEST(DomainExtensionParser, StopsAtASyntaxErrorWithTheLineOfTheOffendingToken) {
  struct Case {
    std::string input;
    int line;
    Calls callsBefore;
  };
  const std::vector<Case> cases = {
      // A block needs a line between its head and its end.
      {"CLASS a FileSys.File\nEND_CLASS\n",
       2,
       {"make_subclass a", "add_subclass_name a", "add_class_name FileSys.File"}},
      // The block is finished before its missing line end is noticed.
      {"CLASS a FileSys.File\n\nEND_CLASS",
       3,
       {"make_subclass a", "add_subclass_name a", "add_class_name FileSys.File",
        "finish_subclass"}},
      // Found at a line end: the counter has already passed it.
      {"\nCLASS a\n", 3, {"make_subclass a", "add_subclass_name a"}},
      {"NAME\n", 1, {}},
      {"CLASS a b\nCRITERIA unquoted\nEND_CLASS\n",
       2,
       {"make_subclass a", "add_subclass_name a", "add_class_name b"}},
      {"CLASS a b\nCONSTRUCTOR run\nEND_CLASS\n",
       3,
       {"make_subclass a", "add_subclass_name a", "add_class_name b", "add_script_name run"}},
      {"CLASS a b\nREMOVE ATTRIBUTE \"x\"\n",
       2,
       {"make_subclass a", "add_subclass_name a", "add_class_name b"}},
      {"CLASS a b\nSOURCE %x%\n",
       2,
       {"make_subclass a", "add_subclass_name a", "add_class_name b"}},
      // A string that spans lines moves the counter on.
      {"EXISTING_CLASS D.C\nUNARY_RELATIONSHIP r T.t %v% \"two\nlines\" extra\n",
       3,
       {"begin_existing_class D.C", "set_existing_class_name D.C", "begin_unary_reln",
        "enter_reln_name r", "enter_reln_target T.t", "enter_reln_variable %v%",
        "enter_reln_text \"two\nlines\""}},
      // The terminator action sees whatever token follows the first string.
      {"EXISTING_CLASS D.C\nSOURCE %v%\nATTRIBUTE k \"a\" stray\n",
       3,
       {"begin_existing_class D.C", "set_existing_class_name D.C", "begin_source",
        "enter_source_variable %v%", "begin_keyword", "enter_keyword_name k",
        "enter_keyword_text \"a\"", "enter_keyword_end stray"}},
      {"EXISTING_CLASS D.C\nATTRIBUTE k \"a\"\nEND_CLASS\n",
       2,
       {"begin_existing_class D.C", "set_existing_class_name D.C", "begin_script_attr",
        "enter_attr_name k"}},
      {"EXISTING_CLASS D.C\nSOURCE %v%\nEND_SOURCE\nEND_CLASS\n",
       3,
       {"begin_existing_class D.C", "set_existing_class_name D.C", "begin_source",
        "enter_source_variable %v%"}},
      {"EXISTING_CLASS D.C\nCLASS\n",
       2,
       {"begin_existing_class D.C", "set_existing_class_name D.C"}},
      {"END_CLASS\n", 1, {}},
  };
  for (const Case &c : cases) {
    Parsed result = parse(c.input);
    Calls expected = c.callsBefore;
    // The error action follows the calls already made. A block broken off in the middle gets no
    // finish_subclass or apply_existing_class, so its collected parts are not completed.
    expected.push_back("reportDomainExtensionError syntax error " + std::to_string(c.line));
    EXPECT_FALSE(result.ok) << testing::PrintToString(c.input);
    EXPECT_EQ(result.calls, expected) << testing::PrintToString(c.input);
    EXPECT_EQ(result.errors, "syntax error Line number : " + std::to_string(c.line) + "\n")
        << testing::PrintToString(c.input);
  }
}

TEST(DomainExtensionParser, AnErrorInTheSecondBlockKeepsTheFirstAndLeavesTheRestUnread) {
  const std::string head = "CLASS WordFile FileSys.File\n"
                           "CRITERIA \"*.doc\"\n"
                           "CONSTRUCTOR register %Filename% %Extension%\n"
                           "REMOVE ATTRIBUTE %Size%\n"
                           "REMOVE ATTRIBUTE Records\n"
                           "END_CLASS\n"
                           "CLASS Broken FileSys.File\n"
                           "CRITERIA \"*.x\" \"*.y\"\n";
  const std::string rest = "END_CLASS\nCLASS Later FileSys.File\n\nEND_CLASS\n";
  Parsed result = parse(head + rest);
  Calls expected = subclassCalls;
  for (const char *call :
       {"make_subclass Broken", "add_subclass_name Broken", "add_class_name FileSys.File",
        "add_criteria \"*.x\"", "reportDomainExtensionError syntax error 8"})
    expected.push_back(call);
  EXPECT_FALSE(result.ok);
  // The first block keeps its finish_subclass call, while Broken has none, and the block named
  // Later leaves no trace.
  EXPECT_EQ(result.calls, expected);
  // Reading stops at the closing quote of the offending string. The line feed that ends head is
  // still unread, hence the 1 taken off; the parser does not skip ahead to the next block to
  // recover.
  EXPECT_EQ(result.charactersRead, head.size() - 1);
}

} // namespace
