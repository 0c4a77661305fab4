#include "kivo/foundation/platform/child_process.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

using kivo_test::TempDir;

namespace {

TEST(ChildProcess, StartsReadsLinesAndWaits) {
  // The doubled backslashes leave the expansion of \n to the shell's printf. "last" has no line
  // end, so the third read shows that text cut off by the end of output still counts as a line.
  const char *argv[] = {"sh", "-c", "printf 'one\\ntwo\\nlast'; echo oops >&2; exit 0", nullptr};
  KivoChildProcess child(argv, false);
  ASSERT_EQ(child.start("", false, -1, false), 0) << child.getStatus().getMessage();
  EXPECT_GT(child.getProcessId(), 0);
  KivoString line;
  EXPECT_EQ(child.readOutputLine(line), 1);
  EXPECT_EQ(line, "one");
  EXPECT_EQ(child.readOutputLine(line), 1);
  EXPECT_EQ(line, "two");
  EXPECT_EQ(child.readOutputLine(line), 1);
  EXPECT_EQ(line, "last");
  // Reading 0 marks the end of output. The error text stays in its own pipe and can still be read
  // afterwards.
  EXPECT_EQ(child.readOutputLine(line), 0);
  EXPECT_TRUE(child.isOutputClosed());
  EXPECT_EQ(child.readErrorLine(line), 1);
  EXPECT_EQ(line, "oops");
  // The 1 means a child was waited for. The process id drops to 0 with it, so an id needed later
  // must be saved before this call.
  EXPECT_EQ(child.wait(), 1);
  EXPECT_EQ(child.getExitCode(), 0);
  EXPECT_FALSE(child.isAbnormalEnd());
  EXPECT_TRUE(child.getStatus().isOk());
  EXPECT_EQ(child.getProcessId(), 0);
}

TEST(ChildProcess, InputPipeWorkingFolderAndMergedErrors) {
  TempDir folder;
  folder.write("here.txt", "");
  // ls runs before read, so the first line proves the working folder whatever happens to the
  // input. The echo goes to standard error but is expected through the output pipe.
  const char *argv[] = {"sh", "-c", "ls; read word; echo got $word >&2", nullptr};
  KivoChildProcess child(argv, false);
  ASSERT_EQ(child.start(KivoString(folder.path().string()), true, -1, true), 0);
  // Six bytes are "hello" and its line end, which the shell's read needs to finish its line.
  EXPECT_EQ(child.write("hello\n", 6), 6);
  child.closeInput();
  KivoString line;
  // Starts as true so that the false expected below has to be set by readLine.
  bool fromErrors = true;
  EXPECT_EQ(child.readLine(line, fromErrors), 1);
  EXPECT_EQ(line, "here.txt");
  EXPECT_FALSE(fromErrors);
  EXPECT_EQ(child.readLine(line, fromErrors), 1);
  EXPECT_EQ(line, "got hello");
  EXPECT_EQ(child.readLine(line, fromErrors), 0);
  EXPECT_TRUE(child.isErrorClosed());
}

TEST(ChildProcess, AGivenInputDescriptorAndLongLines) {
  TempDir folder;
  // A reader that handed out 4096 bytes at a time would return this line in pieces.
  const std::string longLine(5000, 'x');
  const auto file = folder.write("input.txt", longLine + "\nshort\n");
  int input = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(input, 0);
  const char *argv[] = {"cat", nullptr};
  KivoChildProcess child(argv, false);
  ASSERT_EQ(child.start("", false, input, false), 0);
  KivoString line;
  EXPECT_EQ(child.readOutputLine(line), 1);
  EXPECT_EQ(line.str(), longLine);
  EXPECT_EQ(child.readOutputLine(line), 1);
  EXPECT_EQ(line, "short");
  // The caller's descriptor stays the caller's.
  EXPECT_EQ(::close(input), 0);
}

TEST(ChildProcess, RawBytesAndTheWaitFlag) {
  const char *argv[] = {"printf", "abc", nullptr};
  // With the second argument true, start succeeds but leaves no process id to wait on, while the
  // output stays readable.
  KivoChildProcess child(argv, true);
  ASSERT_EQ(child.start("", false, -1, false), 0);
  EXPECT_EQ(child.getProcessId(), 0);
  // The zero fill supplies the terminator: readBytes delivers three characters and buffer[3] must
  // still be 0 for the string comparison.
  char buffer[8] = {};
  EXPECT_EQ(child.readBytes(buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(child.readBytes(buffer, sizeof buffer), 0);
}

TEST(ChildProcess, AbnormalEndsAreRecorded) {
  // Both kinds of end share one code field: "exit 3" gives 3, and a shell that signals itself
  // through $$ gives the signal number. A plain non-zero exit counts as abnormal too.
  const struct {
    const char *script;
    int code;
  } cases[] = {{"exit 3", 3}, {"kill -TERM $$", SIGTERM}};
  for (const auto &c : cases) {
    const char *argv[] = {"sh", "-c", c.script, nullptr};
    KivoChildProcess child(argv, false);
    ASSERT_EQ(child.start("", false, -1, false), 0);
    EXPECT_EQ(child.wait(), 1);
    EXPECT_TRUE(child.isAbnormalEnd()) << c.script;
    EXPECT_EQ(child.getExitCode(), c.code) << c.script;
    EXPECT_EQ(
        child.getStatus().getMessage(),
        KivoString("syscall failure: 0, call: Sig_Exit, value: " + std::to_string(c.code) + "\n"));
  }
}

TEST(ChildProcess, StartFailuresAreRecordedWithTheirCall) {
  TempDir folder;
  const std::string missingFolder = (folder.path() / "missing").string();
  const char *missingProgram[] = {"/no/such/program", nullptr};
  const char *echo[] = {"echo", nullptr};
  const char *empty[] = {nullptr};
  // The first two rows fail in a system call, so their messages carry its name and ENOENT. The
  // last two are refused because of the argument vector itself. Either way start returns -1 and
  // the code is 62.
  const struct {
    const char *const *argv;
    std::string folder;
    std::string message;
  } cases[] = {
      {missingProgram, "",
       "syscall failure: " + std::to_string(ENOENT) + ", call: Execvp, value: 0\n"},
      {echo, missingFolder,
       "syscall failure: " + std::to_string(ENOENT) + ", call: Chdir, from: " + missingFolder +
           "\n"},
      {empty, "", "Null Command"},
      {nullptr, "", "Null argv"},
  };
  for (const auto &c : cases) {
    KivoChildProcess child(c.argv, false);
    // The notice printed on standard output has to be captured anew for each row, since the next
    // check takes the text and ends the capture.
    testing::internal::CaptureStdout();
    EXPECT_EQ(child.start(KivoString(c.folder), false, -1, false), -1) << c.message;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "*** KivoChildProcess::Problem_Found found\n");
    EXPECT_EQ(child.getStatus().getMessage(), KivoString(c.message));
    EXPECT_EQ(child.getStatus().getCode(), 62);
    EXPECT_EQ(child.getProcessId(), 0);
  }
}

TEST(ChildProcess, TheDestructorReapsARunningChild) {
  pid_t pid = 0;
  {
    // yes writes without end, so this child finishes only when its output pipe is closed.
    const char *argv[] = {"sh", "-c", "yes", nullptr};
    KivoChildProcess child(argv, false);
    ASSERT_EQ(child.start("", false, -1, false), 0);
    pid = child.getProcessId();
    KivoString line;
    EXPECT_EQ(child.readOutputLine(line), 1);
    EXPECT_EQ(line, "y");
  }
  // Closing the output ends the writer, and the destructor waited for it: no zombie remains.
  EXPECT_EQ(::kill(pid, 0), -1);
  // Signal 0 would still succeed on a zombie, so ESRCH requires a completed wait. errno must be
  // read before another call can change it.
  EXPECT_EQ(errno, ESRCH);
}

TEST(ChildProcess, DetachAndWritingWithoutAnInputPipe) {
  const char *argv[] = {"true", nullptr};
  KivoChildProcess child(argv, false);
  // A refused write records its failure but does not spoil the object: start still succeeds on it
  // below.
  EXPECT_EQ(child.write("x", 1), -1);
  EXPECT_EQ(child.getStatus().getMessage(), "write failure");
  ASSERT_EQ(child.start("", false, -1, false), 0);
  // Saved first, because detach clears the id held by the object.
  const pid_t pid = child.getProcessId();
  child.detach();
  EXPECT_EQ(child.getProcessId(), 0);
  EXPECT_EQ(child.getStatus().getMessage(),
            KivoString("syscall failure: 0, call: Detached, value: " + std::to_string(pid) + "\n"));
  EXPECT_EQ(child.wait(), -1);
  int status = 0;
  // detach does not reap the child, so the test does it here. Getting the pid back proves that
  // nobody had waited for it yet.
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
}

} // namespace
