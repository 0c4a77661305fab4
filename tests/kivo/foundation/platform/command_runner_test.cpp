/*
 * Runs real commands through runScript, runCommandOutput and runSystemCommand, and checks the
 * output text, the status and what reaches standard error. The fixture sends temporary files to a
 * folder of its own through TMP and starts with no interpreter named in KivoComSpec or ComSpec;
 * tests then override these variables for a limited scope. Captured output passes through a file
 * in that folder, so counting its entries shows whether a run cleaned up. Failed commands give
 * code 62, and depending on the interpreter the output is replaced by a marker line. Shell
 * quoting, document opening and system error texts are checked alongside.
 */
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/command_runner.h"
#include "kivo/foundation/platform/shell_quote.h"

#include "../shipped_resources.h"
#include "host/win32/shell.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

using kivo_test::ScopedEnv;
using kivo_test::TempDir;

namespace {

// Every run writes its output file into a folder of its own and takes the interpreter from the
// variables the test sets.
class CommandRunner : public ShippedResources {
protected:
  // Must be declared before tmp: members are initialised in declaration order, and tmp takes its
  // value from this folder's path.
  TempDir temporary;
  ScopedEnv tmp{"TMP", temporary.path().string()};
  ScopedEnv named{"KivoComSpec", std::nullopt};
  ScopedEnv comSpec{"ComSpec", std::nullopt};

  // Counts the direct entries of the TMP folder, so 0 after a run means that its output file is
  // gone.
  int filesLeft() const {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(temporary.path()),
                                          std::filesystem::directory_iterator()));
  }
  // An executable script in a folder of its own.
  std::string script(const std::string &name, const std::string &body) {
    // Written to the separate programs folder, so that scripts are not counted by filesLeft. The
    // mode set next lets the file be started as an interpreter.
    std::filesystem::path file = programs.write(name, "#!/bin/sh\n" + body);
    ::chmod(file.c_str(), 0755);
    return file.string();
  }

private:
  TempDir programs;
};

TEST_F(CommandRunner, OutputComesBackWithoutCarriageReturnsAndTheFileIsRemoved) {
  // Both results start out stale, so the checks also show that a successful run overwrites them
  // instead of appending or leaving them alone.
  KivoString output = "stale";
  KivoStatus status(1, "stale");
  // printf expands the escapes, so the command writes "a\r\nb\r\n" and the caller gets "a\nb\n".
  runScript("printf", "'a\\r\\nb\\r\\n'", output, status);
  EXPECT_EQ(output, "a\nb\n");
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(status.getMessage(), loadString(kMsgCommandSucceeded));
  EXPECT_EQ(filesLeft(), 0);
}

TEST_F(CommandRunner, NonZeroExitFailsWithTheMarkerInPlaceOfTheOutput) {
  KivoString output;
  KivoStatus status;
  testing::internal::CaptureStderr();
  // The two texts are joined with one blank, giving "echo partial; exit 3". The 3 becomes the exit
  // code, which the status does not pass on: it reports 62.
  runScript("echo partial; exit", "3", output, status);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status.getCode(), 62);
  EXPECT_EQ(status.getMessage(), "The command failed: echo partial; exit 3");
  EXPECT_EQ(errors, "The command failed: echo partial; exit 3\n");
  EXPECT_EQ(output, "@scriptFailed@\n");
  EXPECT_EQ(filesLeft(), 0);
}

TEST_F(CommandRunner, TheMarkerInTheOutputFailsASuccessfulCommand) {
  KivoString output;
  KivoStatus status;
  testing::internal::CaptureStderr();
  // echo exits with 0, so the marker inside the text is what makes this run fail. The output is
  // left whole here, unlike after a non-zero exit.
  runScript("echo", "x@scriptFailed@y", output, status);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(output, "x@scriptFailed@y\n");
  EXPECT_EQ(status.getCode(), 62);
  EXPECT_EQ(status.getMessage(), loadString(kMsgCommandFailed, "echo x@scriptFailed@y"));
}

TEST_F(CommandRunner, StandardErrorIsNotCaptured) {
  KivoString output;
  KivoStatus status;
  testing::internal::CaptureStderr();
  runScript("echo out; echo err >&2", "", output, status);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(output, "out\n");
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(errors, "err\n");
}

TEST_F(CommandRunner, AValueQuotedAsDataIsNeverRunAsACommand) {
  TempDir target;
  const std::string planted = (target.path() / "planted").string();
  // The values try a command separator, both forms of command substitution and an embedded quote.
  // If the shell ran one of them, touch would create the planted file; otherwise echo prints the
  // value back unchanged.
  for (const std::string &value : {"x; touch " + planted, "$(touch " + planted + ")",
                                   "`touch " + planted + "`", "it's'; touch " + planted}) {
    KivoString output;
    KivoStatus status;
    runScript("echo", quoteShellArgument(KivoString(value)), output, status);
    EXPECT_TRUE(status.isOk()) << value;
    EXPECT_EQ(output, KivoString(value + "\n"));
    EXPECT_FALSE(std::filesystem::exists(planted)) << value;
  }
}

// Wrapping in single quotes makes blanks, $ and backslashes literal, and turns an empty value into
// '' so that it still counts as an argument. A quote inside has to close the word, add an escaped
// quote and reopen: it's becomes 'it'\''s'.
TEST(ShellQuote, EveryValueBecomesOneWord) {
  const struct {
    const char *value;
    const char *quoted;
  } cases[] = {
      {"", "''"},         {"a b", "'a b'"}, {"it's", "'it'\\''s'"}, {"''", "''\\'''\\'''"},
      {"$x\\", "'$x\\'"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(quoteShellArgument(c.value), c.quoted) << c.value;
}

// The interpreter's kind decides its options, the marker and the trimming of the last line end;
// the stand-ins run their last argument as a command, as the real interpreters would.
TEST_F(CommandRunner, TheInterpreterKindDecidesMarkerAndTrimming) {
  // The empty loop walks through the arguments and leaves the last one in the variable. exec then
  // replaces the script, so the command's exit code becomes the interpreter's.
  const std::string runLast = "for last; do :; done\nexec /bin/sh -c \"$last\"\n";
  const std::string cmd = script("CMD.EXE", runLast);
  const std::string commandCom = script("COMMAND.COM", runLast);
  const std::string plain = script("interp", runLast);
  // On failure the default shell and CMD.EXE give the marker, while COMMAND.COM and an unknown
  // interpreter keep what was printed. COMMAND.COM also loses the last line end: "a\nb\n" comes
  // back as "a\nb".
  const struct {
    std::string comSpec;
    const char *program;
    const char *output;
    int code;
  } cases[] = {
      {"", "printf 'a\\nb\\n'", "a\nb\n", 0},
      {"", "false", "@scriptFailed@\n", 62},
      {cmd, "printf 'a\\nb\\n'", "a\nb\n", 0},
      {cmd, "echo lost; false", "@scriptFailed@\n", 62},
      {commandCom, "printf 'a\\nb\\n'", "a\nb", 0},
      {commandCom, "echo kept; false", "kept", 62},
      {plain, "echo kept; false", "kept\n", 62},
  };
  for (const auto &c : cases) {
    // Lives for one pass of the loop, so a row's interpreter does not leak into the next. An empty
    // name means no ComSpec at all, not an empty one.
    ScopedEnv interpreter("ComSpec", c.comSpec.empty() ? std::nullopt : std::optional(c.comSpec));
    KivoString output;
    KivoStatus status;
    testing::internal::CaptureStderr();
    runScript(c.program, "", output, status);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(output, c.output) << c.comSpec << " " << c.program;
    EXPECT_EQ(status.getCode(), c.code) << c.comSpec << " " << c.program;
  }
}

TEST_F(CommandRunner, ANamedInterpreterIsGivenTheCommandTextAsOneArgument) {
  // echo prints its arguments joined by single blanks, so the two blanks survive only if the whole
  // text arrives as one argument. The semicolon also shows that no shell read it.
  ScopedEnv echo("KivoComSpec", "/bin/echo");
  KivoString output;
  KivoStatus status;
  runScript("two  words;", "and more", output, status);
  EXPECT_EQ(output, "two  words; and more\n");
  EXPECT_TRUE(status.isOk());

  // Replaces the value set above while that one is still in scope. The output still holds the
  // echoed text, so the empty result expected below shows that it is cleared.
  ScopedEnv failing("KivoComSpec", "/bin/false");
  testing::internal::CaptureStderr();
  runScript("anything", "", output, status);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(output, "");
  EXPECT_EQ(status.getCode(), 62);
  // The joining blank is added even when the second text is empty, hence the blank at the end.
  EXPECT_EQ(status.getMessage(), loadString(kMsgCommandFailed, "anything "));
}

TEST_F(CommandRunner, AnInterpreterThatCannotStartIsReportedWithTheCommandLine) {
  ScopedEnv missing("KivoComSpec", "/nonexistent/interpreter");
  KivoString output;
  KivoStatus status;
  testing::internal::CaptureStderr();
  runCommandOutput("ls", output, status);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status.getCode(), 62);
  // The middle of the temporary file's name differs from run to run, so only the start and the end
  // of the message are compared. rfind with position 0 can match only at index 0, which makes it a
  // prefix test.
  const std::string message = status.getMessage().str();
  // The program's empty arguments leave two blanks before the redirection.
  EXPECT_EQ(message.rfind("The command could not be started: /nonexistent/interpreter ls  > " +
                              temporary.path().string() + "/~S",
                          0),
            0u)
      << message;
  EXPECT_TRUE(message.ends_with(".tmp\n" + systemErrorText(ENOENT).str())) << message;
  EXPECT_EQ(errors, message + "\n");
  // The output file is removed even though the interpreter never started.
  EXPECT_EQ(filesLeft(), 0);
}

TEST_F(CommandRunner, NoTemporaryFolderMeansNoRun) {
  ScopedEnv nowhere("TMP", (temporary.path() / "missing").string());
  KivoString output;
  KivoStatus status;
  testing::internal::CaptureStderr();
  runScript("echo", "hi", output, status);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(status.getCode(), 62);
  // The message names the program without its arguments, followed by the system's reason on a line
  // of its own.
  EXPECT_EQ(status.getMessage(), KivoString(loadString(kMsgNoTemporaryFile, "echo").str() + "\n" +
                                            systemErrorText(ENOENT).str()));
}

TEST_F(CommandRunner, SystemCommandsReportTheirFailure) {
  // A stale failure going in shows that success resets both code and message.
  KivoStatus status(5, "stale");
  runSystemCommand("exit 0", status);
  EXPECT_EQ(status, okStatus());

  testing::internal::CaptureStderr();
  // The command's own exit code 2 is not passed on; the status has the general 62.
  runSystemCommand("exit 2", status);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to run command exit 2\n");
  EXPECT_EQ(status.getCode(), 62);
  EXPECT_EQ(status.getMessage(), loadString(kMsgSystemCommandFailed, "exit 2"));
}

TEST_F(CommandRunner, DocumentsOpenThroughTheShellOpenServiceWithoutQuotes) {
  // The list of calls outlives a single test, so it is emptied before calls are counted and
  // compared by position.
  host::win32::clearShellOpenCalls();
  const std::string document = temporary.write("a file.txt", "x").string();
  KivoStatus status(5, "stale");
  // The surrounding quotes are dropped before the path reaches the open service, as calls[0] shows
  // below. The blank inside the name stays.
  openDocument(KivoString("\"" + document + "\""), status);
  EXPECT_EQ(status, okStatus());
  openDocument(KivoString("/no/such/file"), status);
  // Opening a document fails with 63, not with the 62 used for commands. The failed attempt is
  // still recorded as a call.
  EXPECT_EQ(status.getCode(), 63);
  EXPECT_EQ(status.getMessage(), "The document could not be opened: /no/such/file");

  const auto calls = host::win32::shellOpenCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].file, document);
  EXPECT_EQ(calls[1].file, "/no/such/file");
}

TEST(SystemErrorText, IsThePlatformTextOrEmpty) {
  EXPECT_EQ(systemErrorText(ENOENT), "No such file or directory");
  // A number the platform does not know gives an empty text instead of a generic "unknown error"
  // phrase.
  EXPECT_EQ(systemErrorText(99999), "");
}

} // namespace
