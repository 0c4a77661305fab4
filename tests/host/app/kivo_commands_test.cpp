// The host program's commands through the real binary: the command line, generating a report
// and failing on bad input, and a document opened and saved again.
#include "host/app/kivo_program.h"

#include "host/com/bstr.h"
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_document.h"

#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

TEST_F(KivoProgramTest, TheCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string outStart; // the start of standard output
    std::string err;
  };
  const Case cases[] = {
      {{"--help"}, 0, "Usage: kivo COMMAND [OPTIONS]\n", ""},
      {{"generate", "x.docx", "--help"}, 0, "Usage: kivo COMMAND [OPTIONS]\n", ""},
      {{"--version"}, 0, "kivo " KIVO_VERSION "\n", ""},
      {{}, 2, "", "kivo: no command given\nTry 'kivo --help'.\n"},
      {{"frobnicate"}, 2, "", "kivo: unknown command frobnicate\nTry 'kivo --help'.\n"},
      {{"generate"}, 2, "", "kivo: wrong number of operands for generate\nTry 'kivo --help'.\n"},
      {{"generate", "a.docx", "--answer", "40001=Maybe"},
       2,
       "",
       "kivo: --answer: \"Maybe\" is no button (Yes, No, Cancel, OK)\nTry 'kivo --help'.\n"},
      {{"generate", "a.docx", "--answer", "Yes"},
       2,
       "",
       "kivo: --answer takes ID=BUTTON, such as 40001=No; got \"Yes\"\nTry 'kivo --help'.\n"},
      {{"run", "X", "--save-as", "y"},
       2,
       "",
       "kivo: --save-as belongs to the open command\nTry 'kivo --help'.\n"},
      {{"open", "a.docx", "--bogus"}, 2, "", "kivo: unknown option --bogus\nTry 'kivo --help'.\n"},
      {{"generate", "a.docx", "--road", "bus"},
       2,
       "",
       "kivo: --road takes macro or com; got \"bus\"\nTry 'kivo --help'.\n"},
      {{"menu"}, 2, "", "kivo: wrong number of operands for menu\nTry 'kivo --help'.\n"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(testing::PrintToString(test.arguments));
    const KivoRun result = run(test.arguments);
    EXPECT_EQ(result.status, test.status);
    EXPECT_EQ(result.out.substr(0, test.outStart.size()), test.outStart);
    EXPECT_EQ(result.err, test.err);
  }
  // The usage names every command.
  const std::string usage = run({"--help"}).out;
  for (const char *command : {"generate", "open", "run", "menu", "register", "unregister",
                              "--answer", "--script", "--save-as", "--road"})
    EXPECT_NE(usage.find(command), std::string::npos) << command;
}

TEST_F(KivoProgramTest, VersionPrintsTheProgramAndTheAddInLibrarysVersionBlock) {
  const KivoRun result = run({"--version"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string library = fs::canonical(KIVO_BINARY_DIR "/lib/libkivoword.so").string();
  EXPECT_EQ(result.out, "kivo " KIVO_VERSION "\n" + library +
                            "\n"
                            "  FileDescription   KivoWord Module\n"
                            "  FileVersion       1.0.0.1\n"
                            "  ProductName       KivoWord Module\n"
                            "  ProductVersion    1.0.0.1\n"
                            "  InternalName      KivoWord\n"
                            "  OriginalFilename  KivoWord.DLL\n");
}

TEST_F(KivoProgramTest, GenerateWritesTheReportBesideTheTemplateAndPrintsItsPath) {
  const fs::path templatePath = folder_.path() / "projects.docx";
  fs::copy_file(KIVO_SOURCE_DIR "/examples/templates/projects.docx", templatePath);
  const std::string before = readFile(templatePath);
  const KivoRun result = run({"generate", templatePath.string()});
  const fs::path report = folder_.path() / "projectsRpt.docx";
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, report.string() + "\n");
  EXPECT_EQ(result.err, "");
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
  fs::resize_file(damaged, fs::file_size(damaged) / 2);
  const fs::path broken = copyFixture("broken_command.docx");
  struct Case {
    fs::path input;
    std::string errStart;
    bool log;
  };
  const Case cases[] = {
      {folder_.path() / "missing.docx",
       "kivo: " + (folder_.path() / "missing.docx").string() + ": no such file", false},
      {text, "kivo: " + text.string() + ": the file is not a Word document", false},
      {damaged, "kivo: " + damaged.string() + ": ", false},
      {broken, "kivo: no report was written: Kivo: ", true},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.input.string());
    const std::string before = readFile(test.input);
    const KivoRun result = run({"generate", test.input.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.substr(0, test.errStart.size()), test.errStart) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(readFile(test.input), before);
    const fs::path log = folder_.path() / (test.input.stem().string() + "Log.docx");
    EXPECT_EQ(fs::exists(log), test.log);
    if (test.log) {
      EXPECT_EQ(result.out, log.string() + "\n");
      EXPECT_NE(result.err.find("(the log is " + log.string() + ")"), std::string::npos);
      EXPECT_TRUE(host::word::docx::checkStructure(log).empty());
    }
  }
}

TEST_F(KivoProgramTest, OpenAndSaveAsKeepsCommentsAndTables) {
  const fs::path source = folder_.path() / "source.docx";
  fs::copy_file(KIVO_SOURCE_DIR "/tests/kivo/word/services/fixtures/"
                                "repeat_table_rows_libreoffice.docx",
                source);
  const fs::path saved = folder_.path() / "saved.docx";
  const KivoRun result = run({"open", source.string(), "--save-as", saved.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, saved.string() + "\n");
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(host::word::docx::checkStructure(saved).empty());
  const auto before = host::word::docx::openDocx(source);
  const auto after = host::word::docx::openDocx(saved);
  const auto &a = *before.document;
  const auto &b = *after.document;
  EXPECT_EQ(b.commentCount(), a.commentCount());
  EXPECT_EQ(a.commentCount(), 4u);
  EXPECT_EQ(b.tables().size(), a.tables().size());
  EXPECT_EQ(a.tables().size(), 1u);
  const host::word::ViewOptions plain;
  EXPECT_EQ(b.viewText({0, b.length()}, plain), a.viewText({0, a.length()}, plain));
}

} // namespace
} // namespace kivo_test
