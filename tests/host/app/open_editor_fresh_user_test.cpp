// The OPEN editor in a fresh user folder, through the real host program: the QMV repository has
// no file there yet, so its domain has no classes. Adding an OPEN, changing one and the prompt
// of a generation whose OPEN has an empty argument all reach the editor; a repository nobody
// wrote to is no warning, and the other domains work.
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include "host/word/docx/docx_document.h"

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

class OpenEditorInAFreshUserFolder : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    template_ = folder_.path() / "projects.docx";
    fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx", template_);
  }

  KivoRun runScripted(const std::vector<std::string> &arguments, const std::string &script) {
    std::vector<std::string> all = arguments;
    all.push_back("--script");
    all.push_back(folder_.write("script.txt", script).string());
    return run(all);
  }

  // The lines the repository domain wrote to this run's log about its schema.
  std::vector<std::string> schemaFailures() const {
    std::vector<std::string> failures;
    for (const std::string &line : logLines())
      if (line.rfind("*** KivoTALQDomain::loadSchema:", 0) == 0)
        failures.push_back(line);
    return failures;
  }

  fs::path template_;
};

TEST_F(OpenEditorInAFreshUserFolder, AddingAndChangingAnOpenReachTheEditor) {
  struct Case {
    const char *what;
    std::vector<std::string> arguments;
    std::string script;
  };
  const Case cases[] = {
      // The repository's branch is there, without classes; a file-system class is written.
      {"add",
       {"run", "AddKivoCommand", template_.string()},
       "click 1649\nclick 1\n"
       "choose 1626 \"QMV\"\n"
       "expand 1626 \"FileSys\"\nchoose 1626 \"Directory\"\nset 1665 \"Here\"\nclick 1\n"
       "close\nanswer No\n"},
      // The template's first command is its OPEN, which the editor loads.
      {"modify", {"run", "ModifyKivoCommand", template_.string()}, "click 2\n"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.what);
    fs::remove_all(user_);
    const KivoRun result = runScripted(test.arguments, test.script);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err.find(" to the log "), std::string::npos) << result.err;
    EXPECT_EQ(schemaFailures(), std::vector<std::string>{});
  }
}

TEST_F(OpenEditorInAFreshUserFolder, CancellingThePromptOfAnEmptyArgumentSaysItWasCancelled) {
  {
    auto opened = host::word::docx::openDocx(template_);
    host::word::Document &document = *opened.document;
    for (std::size_t index = 1; index <= document.commentCount(); ++index) {
      const host::word::Comment &comment = document.commentByIndex(index);
      if (document.commentText(comment).rfind(u"C:Dir:", 0) == 0)
        document.setCommentText(comment, u"C:Dir:FileSys:Directory:Filename=");
    }
    host::word::docx::saveDocx(document, opened.package, template_);
  }
  const std::string before = readFile(template_);
  const KivoRun result = runScripted({"generate", template_.string()}, "click 2\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(
      result.err,
      "kivo: " + runOf(template_) +
          "no report was written: the dialog \"OPEN Dir: FileSys Directory\" was "
          "cancelled\nkivo: the run of " +
          template_.string() + " wrote 1 warning or message to the log " +
          (user_ / "logs/kivo.log").string() + ":\n  " + runOf(template_) +
          "*** The OPEN Dir gives no value to Filename, and the question for it was "
          "cancelled, so the generation was not started: write the value after the = in the "
          "OPEN's text, or answer the question when it is asked. (projects.docx, paragraph 2: "
          "\"projects folder holds:\")\n");
  EXPECT_FALSE(fs::exists(folder_.path() / "projectsRpt.docx"));
  EXPECT_FALSE(fs::exists(folder_.path() / "projectsLog.docx"));
  EXPECT_EQ(readFile(template_), before);
  EXPECT_EQ(schemaFailures(), std::vector<std::string>{});
}

} // namespace
} // namespace kivo_test
