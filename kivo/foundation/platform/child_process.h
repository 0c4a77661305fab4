// KivoChildProcess: runs a program as a child process with pipes on its standard input, output
// and error, reads its output line by line and keeps every failing system call as a status. The
// progress reporter of the editors owns one when it has one.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

#include <memory>
#include <sys/types.h>

class KivoChildProcess {
public:
  // argv: the program and its arguments, ended by a null pointer (copied). With wait set,
  // start also waits for the child to end.
  KivoChildProcess(const char *const *argv, bool wait);
  ~KivoChildProcess();
  KivoChildProcess(const KivoChildProcess &) = delete;
  KivoChildProcess &operator=(const KivoChildProcess &) = delete;

  void setArguments(const char *const *argv);
  void setWait(bool wait);

  pid_t getProcessId() const;
  // The exit code, or the number of the signal that ended the child.
  int getExitCode() const;
  const KivoStatus &getStatus() const;
  bool isOutputClosed() const;
  bool isErrorClosed() const;
  // The child exited with a non-zero code or was ended by a signal.
  bool isAbnormalEnd() const;

  // Starts the program (found through the search path) in the folder (the current one when
  // empty). Its input is inputDescriptor when that is not -1, else a new pipe when inputPipe is
  // set, else /dev/null; its errors go to their own pipe unless merged into the output.
  // 0, or -1 with the failure in the status.
  int start(const KivoString &folder, bool mergeErrors, int inputDescriptor, bool inputPipe);

  // These block until there is something to answer: 1 with a line (without its line feed), 0 at
  // the end of the stream, -1 on failure.
  int readOutputLine(KivoString &line);
  int readErrorLine(KivoString &line);
  // From whichever stream has a line first; 0 when both have ended.
  int readLine(KivoString &line, bool &fromErrors);
  // Raw output bytes: the count read, 0 at the end, -1 on failure.
  int readBytes(char *buffer, int size);
  // The count written, or -1 ("write failure").
  int write(const char *data, int size);
  void closeInput();

  // 1 when the child has ended (its exit recorded), 0 when poll finds it still running, -1 on
  // failure or when there is no child to wait for.
  int wait();
  int poll();
  // Stops waiting for the child.
  void detach();

  // When the status holds a failure: closes every descriptor (and the given one when asked),
  // says so on standard output and answers 1; else 0.
  int Problem_Found(bool closeDescriptor, int descriptor);

private:
  struct Record;
  std::unique_ptr<Record> record_;
};
