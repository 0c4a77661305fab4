/*
 * Starts a program with its standard streams on pipes and follows it until it ends. start()
 * creates the pipes, launches the child, closes the child's ends in this process and puts a line
 * reader on each stream; the read calls then drain those readers, sleeping in poll when nothing
 * has arrived. All state sits in one Record, where a failing step leaves its text in the status
 * and Problem_Found turns that into cleanup. The exit is recorded by wait() or poll(), whichever
 * first finds the child ended, and the destructor collects a child that is still running.
 */
#include "kivo/foundation/platform/child_process.h"

#include "host/win32/child_start.h"
#include "kivo/foundation/platform/line_reader.h"
#include "kivo/foundation/platform/runtime_calls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFailureCode = 62;

// Resetting to -1 makes a second close do nothing; otherwise it could close an unrelated file that
// has since been given the same number.
void closeDescriptor(int &descriptor) {
  if (descriptor >= 0)
    ::close(descriptor);
  descriptor = -1;
}

bool makePipe(int (&ends)[2]) { return ::pipe(ends) == 0; }

bool setCloseOnExec(int descriptor) { return ::fcntl(descriptor, F_SETFD, FD_CLOEXEC) == 0; }

bool setNonBlocking(int descriptor) {
  // The present flags are read first so that O_NONBLOCK is added to them instead of replacing
  // them.
  int flags = ::fcntl(descriptor, F_GETFL);
  return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Blocks until one of the descriptors can be read (or has been closed at the other end).
void waitReadable(const KivoDescriptorSet &set) {
  // The poll answers are not examined: callers try their readers again and learn from them which
  // stream has data. A wait cut short by a signal is repeated, and -1 means no time limit.
  pollfd watched[KivoDescriptorSet::kCapacity];
  for (int i = 0; i < set.count; ++i)
    watched[i] = pollfd{set.descriptors[i], POLLIN, 0};
  while (::poll(watched, static_cast<nfds_t>(set.count), -1) < 0 && errno == EINTR) {
  }
}

} // namespace

// The state of one child. A descriptor of -1 is not open, and a processId of 0 means there is no
// child to wait for.
struct KivoChildProcess::Record {
  std::vector<std::string> arguments;
  bool hasArguments = false;
  bool started = false;
  bool wait = false;
  bool outputClosed = false;
  bool errorClosed = false;
  bool abnormalEnd = false;
  KivoStatus status;
  pid_t processId = 0;
  int exitCode = 0;
  int inputRead = -1, inputWrite = -1;
  int outputRead = -1, outputWrite = -1;
  int errorRead = -1, errorWrite = -1;
  std::unique_ptr<KivoLineReader> outputReader;
  std::unique_ptr<KivoLineReader> errorReader;

  // Replaces whatever status was there, so the latest failure is the one kept.
  void fail(const char *call, int error, int value) {
    char text[256];
    std::snprintf(text, sizeof text, "syscall failure: %d, call: %s, value: %d\n", error, call,
                  value);
    status = KivoStatus(kFailureCode, KivoString(text));
  }
  void failFolder(int error, const std::string &folder) {
    std::string text =
        "syscall failure: " + std::to_string(error) + ", call: Chdir, from: " + folder + "\n";
    status = KivoStatus(kFailureCode, KivoString(std::move(text)));
  }
  void closeAll() {
    for (int *descriptor :
         {&inputRead, &inputWrite, &outputRead, &outputWrite, &errorRead, &errorWrite})
      closeDescriptor(*descriptor);
  }
  // Records how the child ended; no child is left to wait for.
  void ended(int waitStatus) {
    processId = 0;
    // A child killed by signal 9 gets exit code 9, and one that calls exit(3) gets 3; abnormalEnd
    // is set for both, and both leave a failure in the status.
    if (WIFSIGNALED(waitStatus))
      exitCode = WTERMSIG(waitStatus);
    else
      exitCode = WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus) || exitCode != 0) {
      abnormalEnd = true;
      fail("Sig_Exit", 0, exitCode);
    }
  }
  // A whole line of the output or the errors, waiting for it: 1, 0 at the end, -1 on failure.
  int blockingLine(bool errors, KivoString &line);
};

KivoChildProcess::KivoChildProcess(const char *const *argv, bool wait)
    : record_(std::make_unique<Record>()) {
  setArguments(argv);
  record_->wait = wait;
}

KivoChildProcess::~KivoChildProcess() {
  // The read ends are closed before waiting, so a child blocked on a full pipe is released by a
  // failing write and does not hold up wait() for that reason.
  Record &r = *record_;
  if (!r.outputClosed) {
    r.outputClosed = true;
    closeDescriptor(r.outputRead);
  }
  if (!r.errorClosed) {
    r.errorClosed = true;
    closeDescriptor(r.errorRead);
  }
  r.outputReader.reset();
  r.errorReader.reset();
  // poll() answers 0 only while the child runs. Any other answer has already cleared processId, so
  // there is nothing left to wait for.
  if (r.processId > 0 && poll() == 0)
    wait();
  r.closeAll();
}

void KivoChildProcess::setArguments(const char *const *argv) {
  record_->arguments.clear();
  // Remembers a null argv apart from an empty list, because start() reports the two with different
  // messages.
  record_->hasArguments = argv != nullptr;
  for (; argv != nullptr && *argv != nullptr; ++argv)
    record_->arguments.emplace_back(*argv);
}

void KivoChildProcess::setWait(bool wait) { record_->wait = wait; }
pid_t KivoChildProcess::getProcessId() const { return record_->processId; }
int KivoChildProcess::getExitCode() const { return record_->exitCode; }
const KivoStatus &KivoChildProcess::getStatus() const { return record_->status; }
bool KivoChildProcess::isOutputClosed() const { return record_->outputClosed; }
bool KivoChildProcess::isErrorClosed() const { return record_->errorClosed; }
bool KivoChildProcess::isAbnormalEnd() const { return record_->abnormalEnd; }

// Judges by the stored status alone, which lets start() call it as a checkpoint after each group
// of system calls.
int KivoChildProcess::Problem_Found(bool closeDescriptorToo, int descriptor) {
  Record &r = *record_;
  if (r.status.isOk())
    return 0;
  r.closeAll();
  if (closeDescriptorToo)
    closeDescriptor(descriptor);
  std::cout << "*** KivoChildProcess::Problem_Found found\n" << std::flush;
  return 1;
}

int KivoChildProcess::start(const KivoString &folder, bool mergeErrors, int inputDescriptor,
                            bool inputPipe) {
  Record &r = *record_;
  // Clears an earlier failure, which would otherwise make the first checkpoint below give up.
  r.status = okStatus();
  if (!r.hasArguments)
    r.status = KivoStatus(kFailureCode, "Null argv");
  else if (r.arguments.empty())
    r.status = KivoStatus(kFailureCode, "Null Command");
  if (Problem_Found(false, -1))
    return -1;

  int ends[2];
  // A descriptor from the caller wins over inputPipe; in that case no input end is created here
  // and write() has nothing to write to.
  if (inputDescriptor < 0 && inputPipe) {
    if (!makePipe(ends))
      r.fail("Pipe", errno, 0);
    else {
      r.inputRead = ends[0];
      r.inputWrite = ends[1];
      // The child must not inherit the writing end of its own input: while it held a copy, it
      // would never see the end of that input after closeInput().
      if (!setCloseOnExec(r.inputWrite))
        r.fail("Fcntl_Close_Exec", errno, r.inputWrite);
    }
  } else if (inputDescriptor < 0) {
    r.inputRead = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (r.inputRead < 0)
      r.fail("Open", errno, 0);
  }
  if (Problem_Found(false, -1))
    return -1;
  if (!makePipe(ends))
    r.fail("Pipe", errno, 0);
  else {
    r.outputRead = ends[0];
    r.outputWrite = ends[1];
    // This process's reading end is kept from the child too, so that closing it here really leaves
    // the pipe without a reader.
    if (!setCloseOnExec(r.outputRead))
      r.fail("Fcntl_Close_Exec", errno, r.outputRead);
  }
  if (Problem_Found(false, -1))
    return -1;
  if (!mergeErrors) {
    if (!makePipe(ends))
      r.fail("Pipe", errno, 0);
    else {
      r.errorRead = ends[0];
      r.errorWrite = ends[1];
      if (!setCloseOnExec(r.errorRead))
        r.fail("Fcntl_Close_Exec", errno, r.errorRead);
    }
    if (Problem_Found(false, -1))
      return -1;
  }
  const int childInput = inputDescriptor >= 0 ? inputDescriptor : r.inputRead;
  // When merged, one writing end serves as both standard output and standard error, so errorRead
  // stays -1 and no error reader is made.
  const int childError = mergeErrors ? r.outputWrite : r.errorWrite;
  const std::string where = folder.str();
  host::win32::ChildStart childStart(r.arguments);
  childStart.give(STDIN_FILENO, childInput);
  childStart.give(STDOUT_FILENO, r.outputWrite);
  childStart.give(STDERR_FILENO, childError);
  if (!where.empty()) {
    if (const int error = childStart.startIn(where)) {
      r.failFolder(error, where);
      r.exitCode = 127; // as a shell ends a command it cannot start
      Problem_Found(false, -1);
      return -1;
    }
  }
  pid_t child = 0;
  if (const int error = childStart.start(child)) {
    r.fail("Execvp", error, 0);
    r.exitCode = 127;
    Problem_Found(false, -1);
    return -1;
  }
  r.started = true;
  r.processId = child;

  // These copies have to go: a pipe reports its end only when every writing end is closed, so
  // reading would never finish while this process held one.
  closeDescriptor(r.outputWrite);
  closeDescriptor(r.errorWrite);
  // A descriptor passed in by the caller is left open, as it was not opened here.
  if (inputDescriptor < 0)
    closeDescriptor(r.inputRead);
  // Reading must not block, or readLine() would hang on a silent stream while the other has lines
  // waiting.
  if (!setNonBlocking(r.outputRead) || (r.errorRead >= 0 && !setNonBlocking(r.errorRead)))
    r.fail("Fcntl_Close_Exec", errno, 0);
  if (Problem_Found(false, -1))
    return -1;
  r.outputReader = std::make_unique<KivoLineReader>(r.outputRead);
  // With merged errors the error stream counts as closed from the start, which lets readLine()
  // answer 0 as soon as the output ends.
  if (r.errorRead >= 0)
    r.errorReader = std::make_unique<KivoLineReader>(r.errorRead);
  else
    r.errorClosed = true;
  // A child that ends badly here leaves its failure in the status, yet start() still answers 0
  // because the launch itself worked.
  if (r.wait)
    wait();
  return 0;
}

namespace {

// One line from the reader, blocking until it has one: 1, 0 at the end, -1 on failure.
int lineFrom(KivoLineReader &reader, std::string &line) {
  for (;;) {
    switch (reader.readLine(line)) {
    case KivoLineReader::Result::Line:
      return 1;
    case KivoLineReader::Result::End:
      return 0;
    case KivoLineReader::Result::Failed:
      return -1;
    // Sleeps until the descriptor has something, then goes round to ask the reader again.
    case KivoLineReader::Result::WouldBlock: {
      KivoDescriptorSet set;
      set.add(reader.descriptor());
      waitReadable(set);
    }
    }
  }
}

} // namespace

int KivoChildProcess::Record::blockingLine(bool errors, KivoString &line) {
  KivoLineReader *reader = errors ? errorReader.get() : outputReader.get();
  bool &closed = errors ? errorClosed : outputClosed;
  // A stream that has ended, or was never started, answers 0 without touching the line.
  if (closed || reader == nullptr)
    return 0;
  std::string text;
  int result = lineFrom(*reader, text);
  if (result < 0)
    fail("Read_Failed", reader->error(), reader->descriptor());
  // A failure closes the stream as well, so the call after a -1 answers 0 instead of failing
  // again.
  if (result <= 0)
    closed = true;
  line = KivoString(std::move(text));
  return result;
}

int KivoChildProcess::readOutputLine(KivoString &line) {
  return record_->blockingLine(false, line);
}

int KivoChildProcess::readErrorLine(KivoString &line) { return record_->blockingLine(true, line); }

int KivoChildProcess::readLine(KivoString &line, bool &fromErrors) {
  Record &r = *record_;
  for (;;) {
    KivoDescriptorSet set;
    // The output is asked first in each round, so when both streams have a line ready the output's
    // comes first, whatever order the child wrote them in.
    for (bool errors : {false, true}) {
      KivoLineReader *reader = errors ? r.errorReader.get() : r.outputReader.get();
      const bool closed = errors ? r.errorClosed : r.outputClosed;
      if (closed || reader == nullptr)
        continue;
      std::string text;
      KivoLineReader::Result result = reader->readLine(text);
      // Only streams with nothing to give are added to the set; waiting on one that has ended
      // would return at once, over and over.
      if (result == KivoLineReader::Result::WouldBlock) {
        set.add(reader->descriptor());
        continue;
      }
      fromErrors = errors;
      if (result == KivoLineReader::Result::Line) {
        line = KivoString(std::move(text));
        return 1;
      }
      (errors ? r.errorClosed : r.outputClosed) = true;
      if (result == KivoLineReader::Result::Failed) {
        r.fail("Read_Failed", reader->error(), reader->descriptor());
        return -1;
      }
    }
    // An empty set with a stream still open means one ended during this round, so the loop asks
    // again before it answers.
    if (set.count == 0 && r.outputClosed && r.errorClosed)
      return 0;
    if (set.count > 0)
      waitReadable(set);
  }
}

int KivoChildProcess::readBytes(char *buffer, int size) {
  Record &r = *record_;
  if (r.outputClosed || !r.outputReader || size <= 0)
    return 0;
  for (;;) {
    std::string bytes;
    switch (r.outputReader->readBytes(bytes, static_cast<std::size_t>(size))) {
    // Line here means that bytes arrived, perhaps fewer than asked for; they are copied without a
    // closing zero.
    case KivoLineReader::Result::Line:
      copyBytes(buffer, bytes.data(), bytes.size());
      return static_cast<int>(bytes.size());
    case KivoLineReader::Result::End:
      r.outputClosed = true;
      return 0;
    case KivoLineReader::Result::Failed:
      r.fail("Read", r.outputReader->error(), r.outputRead);
      return -1;
    case KivoLineReader::Result::WouldBlock: {
      KivoDescriptorSet set;
      set.add(r.outputRead);
      waitReadable(set);
    }
    }
  }
}

int KivoChildProcess::write(const char *data, int size) {
  Record &r = *record_;
  if (r.inputWrite < 0) {
    r.status = KivoStatus(kFailureCode, "write failure");
    return -1;
  }
  int written = 0;
  // A pipe may take only part of the data: if 4 of 10 bytes go through, the next call sends the
  // remaining 6 from data + 4. A call interrupted by a signal is simply repeated.
  while (written < size) {
    ssize_t count = ::write(r.inputWrite, data + written, static_cast<std::size_t>(size - written));
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0) {
      r.status = KivoStatus(kFailureCode, "write failure");
      return -1;
    }
    written += static_cast<int>(count);
  }
  return written;
}

// Closing the writing end is how the child learns that its input is over; the -1 left behind makes
// a later write() fail.
void KivoChildProcess::closeInput() { closeDescriptor(record_->inputWrite); }

int KivoChildProcess::wait() {
  Record &r = *record_;
  if (r.processId <= 0)
    return -1;
  int waitStatus = 0;
  while (::waitpid(r.processId, &waitStatus, 0) < 0) {
    // An interrupted wait is repeated. After any other error the child is forgotten, so later
    // calls answer -1 at once.
    if (errno != EINTR) {
      r.fail("Waitpid", errno, r.processId);
      r.processId = 0;
      return -1;
    }
  }
  r.ended(waitStatus);
  return 1;
}

int KivoChildProcess::poll() {
  Record &r = *record_;
  if (r.processId <= 0)
    return -1;
  int waitStatus = 0;
  // WNOHANG makes waitpid answer 0 while the child runs, and its id once it has ended and been
  // collected.
  pid_t answer = ::waitpid(r.processId, &waitStatus, WNOHANG);
  if (answer == 0)
    return 0;
  if (answer < 0) {
    r.fail("Waitpid", errno, r.processId);
    r.processId = 0;
    return -1;
  }
  r.ended(waitStatus);
  return 1;
}

void KivoChildProcess::detach() {
  Record &r = *record_;
  // The failure is recorded before the id is cleared so that its text still carries the id. With
  // processId at 0, wait(), poll() and the destructor leave the child alone.
  r.fail("Detached", 0, r.processId);
  r.processId = 0;
}
