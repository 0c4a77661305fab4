// The host program's commands through the real binary: the command line, generating a report
// and failing on bad input, and a document opened and saved again.
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include "host/com/bstr.h"
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_document.h"

#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

// The tests of this file start the built program through run() and judge it by exit status,
// standard output and standard error. Here each case is one argument list: help and version give
// status 0, a mistake in the command line gives 2 with the reason, the usage line of the command
// concerned and a "Try" line.
TEST_F(KivoProgramTest, TheCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string outStart; // the start of standard output
    std::string err;
  };
  const std::string generateUsage = "Usage: kivo generate [OPTION]... TEMPLATE.docx\n";
  const std::string openUsage = "Usage: kivo open [OPTION]... DOC\n";
  // The cases about one command share these endings, so a change to a usage line is made in one
  // string here. Cases of run, menu and register spell theirs out.
  const std::string tryOpen = openUsage + "Try 'kivo help open'.\n";
  const std::string tryGenerate = generateUsage + "Try 'kivo help generate'.\n";
  // This test creates none of the documents named in the cases. The errors expected speak of the
  // command line alone, so it has to be judged before a document is looked for.
  const Case cases[] = {
      {{"--help"}, 0, "Usage: kivo COMMAND [OPTION]... [OPERAND]...\n", ""},
      {{"help"}, 0, "Usage: kivo COMMAND [OPTION]... [OPERAND]...\n", ""},
      {{"-h"}, 0, "Usage: kivo COMMAND [OPTION]... [OPERAND]...\n", ""},
      {{"help", "generate"}, 0, generateUsage + "\nGenerates the report", ""},
      {{"generate", "x.docx", "--help"}, 0, generateUsage + "\nGenerates the report", ""},
      {{"register", "--help"}, 0, "Usage: kivo register\n", ""},
      {{"help", "frobnicate"}, 2, "", "kivo: unknown command frobnicate\nTry 'kivo --help'.\n"},
      {{"--version"}, 0, "kivo " KIVO_VERSION "\n", ""},
      {{}, 2, "", "kivo: no command given\nTry 'kivo --help'.\n"},
      {{"frobnicate"}, 2, "", "kivo: unknown command frobnicate\nTry 'kivo --help'.\n"},
      {{"generate"}, 2, "", "kivo: wrong number of operands for generate\n" + tryGenerate},
      {{"generate", "a.docx", "b.docx"},
       2,
       "",
       "kivo: wrong number of operands for generate\n" + tryGenerate},
      {{"register", "x"},
       2,
       "",
       "kivo: wrong number of operands for register\nUsage: kivo register\n"
       "Try 'kivo help register'.\n"},
      {{"menu"},
       2,
       "",
       "kivo: wrong number of operands for menu\nUsage: kivo menu [OPTION]... TAG [DOC...]\n"
       "Try 'kivo help menu'.\n"},
      {{"generate", "a.docx", "--answer=40001=Maybe"},
       2,
       "",
       "kivo: --answer: \"Maybe\" is no button (Yes, No, Cancel, OK)\n" + tryGenerate},
      {{"--answer", "Yes", "generate", "a.docx"},
       2,
       "",
       "kivo: --answer takes ID=BUTTON, such as 40001=No; got \"Yes\"\n" + tryGenerate},
      {{"run", "X", "--save-as", "y.docx"},
       2,
       "",
       "kivo: --save-as is no option of run\nUsage: kivo run [OPTION]... MACRO [DOC...]\n"
       "Try 'kivo help run'.\n"},
      {{"open", "a.docx", "--bogus"}, 2, "", "kivo: unknown option --bogus\n" + tryOpen},
      {{"open", "a.docx", "--bogus=1"}, 2, "", "kivo: unknown option --bogus\n" + tryOpen},
      {{"open", "-x", "a.docx"}, 2, "", "kivo: unknown option -x\n" + tryOpen},
      {{"open", "a.docx", "--save-as"}, 2, "", "kivo: --save-as needs a value\n" + tryOpen},
      {{"generate", "a.docx", "--road", "bus"},
       2,
       "",
       "kivo: --road takes macro or com; got \"bus\"\n" + tryGenerate},
      {{"generate", "a.docx", "--verbose"},
       2,
       "",
       "kivo: --verbose is no option of generate\n" + tryGenerate},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(testing::PrintToString(test.arguments));
    const KivoRun result = run(test.arguments);
    EXPECT_EQ(result.status, test.status);
    // Only the start is compared, as help texts are long. An empty outStart cuts the output to
    // nothing and so matches any output: the error cases do not check standard output. Output
    // shorter than outStart still fails the comparison. Standard error is compared whole.
    EXPECT_EQ(result.out.substr(0, test.outStart.size()), test.outStart);
    EXPECT_EQ(result.err, test.err);
  }
  // The list of commands names every one, and each command's help its options.
  const std::string usage = run({"--help"}).out;
  // The line break and two blanks before the name and the blank after it make it match as a whole
  // word at a line's start: "register" is not found inside "unregister".
  for (const char *command : {"generate", "open", "run", "menu", "register", "unregister", "help"})
    EXPECT_NE(usage.find("\n  " + std::string(command) + " "), std::string::npos) << command;
  // The options looked for in one command's help; the list need not be complete, since an option
  // missing here is simply not checked.
  struct Options {
    const char *command;
    std::vector<std::string> options;
  };
  const Options helps[] = {
      {"generate", {"--road=macro|com", "--answer=ID=BUTTON", "--script=FILE", "-h, --help"}},
      {"open", {"--save-as=OUT.docx", "--text", "--answer=ID=BUTTON", "--script=FILE"}},
      {"version", {"--verbose"}},
  };
  for (const Options &help : helps) {
    const std::string text = run({"help", help.command}).out;
    // The line break right after the option requires that its text ends the line, so
    // "--script=FILE" followed by a description on the same line would not be found.
    for (const std::string &option : help.options)
      EXPECT_NE(text.find("  " + option + "\n"), std::string::npos) << help.command << option;
  }
}

// Where a name could be read as an option, "--" ends the options; a value may follow its option
// after "=".
TEST_F(KivoProgramTest, OptionsTakeTheirValueAfterAnEqualsSignAndEndAtTwoDashes) {
  // The dash has to be the first character of the operand, so the run below gives the bare name
  // and is started in the folder that holds the file. With the folder in front, the name would not
  // look like an option.
  const fs::path odd = folder_.path() / "-odd.docx";
  fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/tests/kivo/word/services/fixtures/"
                                               "repeat_table_rows_libreoffice.docx",
                odd);
  const KivoRun saved = run({"open", "--save-as=copy.docx", "--", "-odd.docx"}, {}, folder_.path());
  ASSERT_EQ(saved.status, 0) << saved.err;
  // The value of --save-as was relative, yet the path printed is the full one.
  EXPECT_EQ(saved.out, (folder_.path() / "copy.docx").string() + "\n");
  EXPECT_TRUE(host::word::docx::checkStructure(folder_.path() / "copy.docx").empty());
  // Without an option the command says what it did.
  const KivoRun opened = run({"open", "--", odd.string()});
  ASSERT_EQ(opened.status, 0) << opened.err;
  // The counts belong to the fixture document: one with other paragraphs, tables or comments needs
  // other numbers here.
  EXPECT_EQ(opened.out, "opened " + odd.string() +
                            ": 8 paragraphs, 1 table, 4 comments; nothing was changed\n");
  EXPECT_EQ(opened.err, "");
}

TEST_F(KivoProgramTest, SaveAsRefusesANameThatIsNoWordDocuments) {
  const fs::path source = copyFixture("broken_command.docx");
  // The ending of the last path component decides: "folder.docx/out" has its .docx on the folder,
  // and "out.docx.bak" ends in .bak. Each name is refused as a usage error, status 2, and no file
  // is left under it.
  for (const char *name : {"out.txt", "out", "out.pdf", "folder.docx/out", "out.docx.bak"}) {
    SCOPED_TRACE(name);
    const KivoRun result = run({"open", source.string(), "--save-as", name}, {}, folder_.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, std::string("kivo: --save-as: \"") + name +
                              "\" is no Word document's name; it must end in .docx, .docm, "
                              ".dotx, .dotm, .doc or .dot\n"
                              "Usage: kivo open [OPTION]... DOC\nTry 'kivo help open'.\n");
    EXPECT_FALSE(fs::exists(folder_.path() / name));
  }
  // Upper case is accepted in the ending, and so are the template and the older formats' endings.
  for (const char *name : {"out.DOCX", "out.dotm", "out.doc"}) {
    SCOPED_TRACE(name);
    const KivoRun result = run({"open", source.string(), "--save-as", name}, {}, folder_.path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::is_regular_file(folder_.path() / name));
  }
}

TEST_F(KivoProgramTest, VersionPrintsOneVersionAndTheAddInsBlockOnlyWhenAskedTo) {
  const KivoRun plain = run({"--version"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out, "kivo " KIVO_VERSION "\n");
  EXPECT_EQ(plain.err, "");
  // The program prints the library's path with links resolved, so the expected one is resolved
  // too. fs::canonical throws if the file does not exist, so the library must have been built.
  const std::string library =
      fs::canonical(std::string(KIVO_BINARY_DIR) + "/lib/libkivoword.so").string();
  // Both spellings have to give the same block. The first element names its type because the type
  // of the list is deduced from it; a bare braced list, like the second, could not supply it.
  for (const std::vector<std::string> &arguments :
       {std::vector<std::string>{"--version", "--verbose"}, {"version", "--verbose"}}) {
    const KivoRun result = run(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "kivo " KIVO_VERSION "\nthe add-in library " + library +
                              ", its version block:\n"
                              "  FileDescription   KivoWord Module\n"
                              "  FileVersion       1.0.0.1\n"
                              "  ProductName       KivoWord Module\n"
                              "  ProductVersion    1.0.0.1\n"
                              "  InternalName      KivoWord\n"
                              "  OriginalFilename  KivoWord.DLL\n");
  }
}

TEST_F(KivoProgramTest, GenerateWritesTheReportBesideTheTemplateAndPrintsItsPath) {
  const fs::path templatePath = folder_.path() / "projects.docx";
  fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx", templatePath);
  const std::string before = readFile(templatePath);
  const KivoRun result = run({"generate", templatePath.string()});
  // The suffix goes between the template's stem and its ending: projects.docx gives
  // projectsRpt.docx in the same folder.
  const fs::path report = folder_.path() / "projectsRpt.docx";
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, report.string() + "\n");
  EXPECT_EQ(result.err, "");
  // The bytes are compared, so even saving the template again with the same text would show if it
  // changed the file.
  EXPECT_EQ(readFile(templatePath), before);
  EXPECT_TRUE(host::word::docx::checkStructure(report).empty());
  const KivoRun text = run({"open", report.string(), "--text"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, "Projects report\nThe projects folder holds:\nEntry notes.\nEntry plan.txt.\n"
                      "Entry team.csv.\nEnd of the report.\n");
}

TEST_F(KivoProgramTest, GenerateRefusesBadInputWithOneLineAndLeavesTheTemplateAlone) {
  const fs::path text = folder_.write("notes.docx", "just some text\n");
  const fs::path damaged = copyFixture("broken_command.docx", "damaged.docx");
  // A .docx is a ZIP archive, whose directory of entries stands at the end. Half of it still
  // begins like a Word document but cannot be read as one, unlike notes.docx, which is plain text
  // from its first byte.
  fs::resize_file(damaged, fs::file_size(damaged) / 2);
  // This second copy stays whole: it opens as a document, and the run fails only later, at a
  // command in it.
  const fs::path broken = copyFixture("broken_command.docx");
  struct Case {
    fs::path input;
    std::string errStart;
    // Whether the run gets far enough to leave a log document beside the template.
    bool log;
  };
  const Case cases[] = {
      {folder_.path() / "missing.docx",
       "kivo: " + (folder_.path() / "missing.docx").string() + ": no such file", false},
      {text, "kivo: " + runOf(text) + "the file is not a Word document", false},
      {damaged, "kivo: " + runOf(damaged), false},
      {broken, "kivo: " + runOf(broken) + "no report was written: Kivo: ", true},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.input.string());
    const std::string before = readFile(test.input);
    const KivoRun result = run({"generate", test.input.string()});
    EXPECT_EQ(result.status, 1);
    // The boxes of the run come first, each on a line of its own, then the one-line failure;
    // what the run wrote to kivo.log may follow it.
    const std::string err = result.err.substr(0, result.err.find("kivo: the run of "));
    // The last character is the final line break, so the search starts one before it and finds the
    // break ahead of the last line. For "a\nb\n" that is position 1, and the failure starts at 2.
    // With a single line nothing is found, and npos + 1 wraps to 0, the start of the text.
    const std::size_t failure = err.rfind('\n', err.size() - 2) + 1;
    // This steps from line start to line start. The failure follows a line break, so the loop
    // lands exactly on it and ends; if the failure is the first line, the loop does not run. The
    // 14 is the length of "kivo: message:".
    for (std::size_t line = 0; line < failure; line = err.find('\n', line) + 1)
      EXPECT_EQ(err.compare(line, 14, "kivo: message:"), 0) << result.err;
    EXPECT_EQ(err.substr(failure, test.errStart.size()), test.errStart) << result.err;
    EXPECT_EQ(readFile(test.input), before);
    // The name is worked out for every case, as notesLog.docx for notes.docx, so that the cases
    // without a log prove that none was left behind.
    const fs::path log = folder_.path() / (test.input.stem().string() + "Log.docx");
    EXPECT_EQ(fs::exists(log), test.log);
    if (test.log) {
      // Standard output names the document the run left: here the log, although the status is 1,
      // where a successful run prints its report.
      EXPECT_EQ(result.out, log.string() + "\n");
      EXPECT_NE(result.err.find("(the log is " + log.string() + ")"), std::string::npos);
      EXPECT_TRUE(host::word::docx::checkStructure(log).empty());
    }
  }
}

TEST_F(KivoProgramTest, OpenAndSaveAsKeepsCommentsAndTables) {
  const fs::path source = folder_.path() / "source.docx";
  fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/tests/kivo/word/services/fixtures/"
                                               "repeat_table_rows_libreoffice.docx",
                source);
  const fs::path saved = folder_.path() / "saved.docx";
  const KivoRun result = run({"open", source.string(), "--save-as", saved.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, saved.string() + "\n");
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(host::word::docx::checkStructure(saved).empty());
  // Both files are read here by the library and not through the command, so the comparison does
  // not rest on what the program prints about its own work.
  const auto before = host::word::docx::openDocx(source);
  const auto after = host::word::docx::openDocx(saved);
  // These references point into before and after, which must live as long as they are used.
  const auto &a = *before.document;
  const auto &b = *after.document;
  EXPECT_EQ(b.commentCount(), a.commentCount());
  // Equality alone would also hold if reading lost the comments of both files. The fixed number
  // rules that out, as the one below does for the tables.
  EXPECT_EQ(a.commentCount(), 4u);
  EXPECT_EQ(b.tables().size(), a.tables().size());
  EXPECT_EQ(a.tables().size(), 1u);
  const host::word::ViewOptions plain;
  // Each document is viewed over its own length, so text added or lost at the end makes the two
  // views differ.
  EXPECT_EQ(b.viewText({0, b.length()}, plain), a.viewText({0, a.length()}, plain));
}

} // namespace
} // namespace kivo_test
