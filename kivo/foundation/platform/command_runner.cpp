/*
 * Runs command lines and turns the result into a status. runCommandOutput and runScript go through
 * run(), which sends the interpreter's output to a temporary file, waits, then reads the file
 * back; report() makes the status from the failure it returns, if there is one, and logs it.
 * runSystemCommand and openDocument capture nothing and hand their work to the system helpers.
 */
#include "kivo/foundation/platform/command_runner.h"

#include "host/win32/child_start.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/command_interpreter.h"
#include "kivo/foundation/platform/runtime_calls.h"
#include "kivo/foundation/platform/script_output_file.h"
#include "kivo/foundation/system_utilities.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kCommandFailedCode = 62;
constexpr int kCannotOpenCode = 63;

// What went wrong in one run: a message, and the error number behind it when there is one.
struct RunFailure {
  KivoString message;
  std::optional<int> errorCode;
};

// Starts the interpreter with the command text, standard input from /dev/null and standard
// output into the given descriptor; standard error stays the caller's (the log). Answers 0 or
// the error number.
int startInterpreter(const KivoCommandInterpreter &interpreter, const std::string &command,
                     int outputDescriptor, pid_t &child) {
  std::vector<std::string> words{interpreter.program};
  words.insert(words.end(), interpreter.options.begin(), interpreter.options.end());
  // The command goes in as one word after the options, for example /bin/sh, -c, "tool a b", so
  // splitting it is left to the interpreter.
  words.push_back(command);
  host::win32::ChildStart start(std::move(words));
  start.inputFromNothing();
  start.give(STDOUT_FILENO, outputDescriptor);
  return start.start(child);
}

// The exit status, or the error number of a failed wait.
std::optional<int> waitForChild(pid_t child, int &error) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    // A signal may interrupt the wait while the child still runs, so only other errors end it.
    if (errno != EINTR) {
      error = errno;
      return std::nullopt;
    }
  }
  return status;
}

KivoString withoutCarriageReturns(const std::string &text, bool trimLastLineFeed) {
  std::string kept;
  kept.reserve(text.size());
  for (char character : text)
    if (character != '\r')
      kept += character;
  // Carriage returns are gone by now, so a final "\r\n" is trimmed as a whole: "ok\r\n" becomes
  // "ok".
  if (trimLastLineFeed && !kept.empty() && kept.back() == '\n')
    kept.pop_back();
  return KivoString(std::move(kept));
}

void report(const std::optional<RunFailure> &failure, KivoStatus &status) {
  if (!failure) {
    status = KivoStatus(0, kMsgCommandSucceeded);
    return;
  }
  KivoString message = failure->message;
  if (failure->errorCode) {
    message += '\n';
    // The error text is empty for a number the system does not know; the message then ends with
    // the line feed.
    message += std::string_view(systemErrorText(*failure->errorCode));
  }
  status = KivoStatus(kCommandFailedCode, message);
  std::cerr << message << std::endl;
}

std::optional<RunFailure> run(const KivoString &program, const std::string &command,
                              KivoString &output) {
  // The file is created first, so that without one no child is started. Its descriptor becomes the
  // child's standard output.
  KivoScriptOutputFile file;
  if (!file.isOpen())
    return RunFailure{loadString(kMsgNoTemporaryFile, program), file.creationError()};

  const KivoCommandInterpreter interpreter = chooseCommandInterpreter();
  // The line the interpreter runs, written out as a shell would read it, for messages.
  std::string commandLine =
      interpreter.program + interpreter.optionsText + command + " > " + file.name();
  if (interpreter.writesFailureMarker)
    commandLine += std::string(" || echo ") + kScriptFailedMarker + " > " + file.name();

  pid_t child = 0;
  if (int error = startInterpreter(interpreter, command, file.descriptor(), child))
    return RunFailure{loadString(kMsgCommandNotStarted, KivoString(commandLine)), error};
  int waitError = 0;
  std::optional<int> exit = waitForChild(child, waitError);
  if (!exit)
    return RunFailure{loadString(kMsgCommandWaitFailed, KivoString(commandLine)), waitError};
  // The exit code has meaning only after a normal exit, so WIFEXITED is asked first; a child ended
  // by a signal counts as failed.
  const bool exitedCleanly = WIFEXITED(*exit) && WEXITSTATUS(*exit) == 0;
  // As the interpreter's "|| echo marker > file" would; the run fails whether or not this works.
  if (!exitedCleanly && interpreter.writesFailureMarker)
    file.replaceWith(std::string(kScriptFailedMarker) + "\n");

  std::optional<std::string> text = file.readAll();
  if (!text) {
    // Saved before loadString and the string building, which may change errno.
    const int readError = errno;
    return RunFailure{loadString(kMsgOutputFileUnreadable, KivoString(file.name())), readError};
  }
  // Set before success is judged, so the caller also gets the output of a failed command.
  output = withoutCarriageReturns(*text, interpreter.trimsLastLineFeed);
  // The marker counts wherever it stands in the output, even when the exit code is 0.
  if (!exitedCleanly || output.find(kScriptFailedMarker) >= 0)
    return RunFailure{loadString(kMsgCommandFailed, KivoString(command)), std::nullopt};
  return std::nullopt;
}

} // namespace

KivoString systemErrorText(int code) {
  char buffer[256] = {};
  // This form of strerror_r returns the text and may leave the buffer unused, so only the returned
  // pointer is read.
  const char *text = ::strerror_r(code, buffer, sizeof buffer);
  if (text == nullptr || std::strncmp(text, "Unknown error", 13) == 0)
    return KivoString();
  return KivoString(text);
}

void runScript(const KivoString &program, const KivoString &arguments, KivoString &output,
               KivoStatus &status) {
  output.clear();
  // The space is added even when the arguments are empty, as they are from runCommandOutput.
  std::string command = program.str() + " " + arguments.str();
  report(run(program, command, output), status);
}

void runCommandOutput(const KivoString &commandLine, KivoString &output, KivoStatus &status) {
  runScript(commandLine, KivoString(), output, status);
}

void runSystemCommand(const KivoString &commandLine, KivoStatus &status) {
  if (runShell(commandLine.c_str()) == 0) {
    status = okStatus();
    return;
  }
  std::cerr << "Failed to run command " << commandLine << std::endl;
  status = KivoStatus(kCommandFailedCode, kMsgSystemCommandFailed, commandLine);
}

void openDocument(const KivoString &path, KivoStatus &status) {
  status = okStatus();
  std::string target = path.str();
  // Strips one pair of enclosing quotes, so "a b.doc" in quotes opens as a b.doc. The size test
  // keeps a lone quote from counting as both ends.
  if (target.size() >= 2 && target.front() == '"' && target.back() == '"')
    target = target.substr(1, target.size() - 2);
  if (!shellOpen(KivoString(target)))
    status = KivoStatus(kCannotOpenCode, loadString(kMsgDocumentNotOpened), KivoString(target));
}
