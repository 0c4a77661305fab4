#include "host/app/log_lines.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <mutex>
#include <streambuf>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace host::app {

namespace {

// How the add-in begins a line that reports a warning, an error or another message to the log.
constexpr std::string_view kMessageMark = "*** ";
// The add-in's timing lines (an account pushed twice when a template regenerates itself) are for
// its developers: they stay in the log, but are none of the person's warnings.
constexpr std::string_view kTimerMark = "*** Timer Warning:";

// One lock for the writers and the counter: the add-in writes from more than one thread. It and
// the counter are never destroyed, as the writers are not: static destructors may still write.
std::mutex &lock() {
  static auto *mutex = new std::mutex;
  return *mutex;
}

RunMessages &counted() {
  static auto *messages = new RunMessages;
  return *messages;
}

void count(std::string_view line) {
  if (!countsAsRunMessage(line))
    return;
  RunMessages &messages = counted();
  ++messages.count;
  if (messages.first.size() < kRunMessagesKept)
    messages.first.emplace_back(line);
}

// Where a failed write is told: the person's standard error as it was before the add-in sent the
// streams into its log, with the identity of the files the streams then were.
struct Teller {
  int descriptor = -1;
  struct stat streams[3] = {};
  bool told = false;
};

Teller &teller() {
  static auto *told = new Teller;
  return *told;
}

bool sameFile(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The log once the add-in's start-up sent the stream there, else the person's own stream.
std::string writtenTo(int descriptor) {
  struct stat now {};
  if (::fstat(descriptor, &now) == 0 && !sameFile(now, teller().streams[descriptor])) {
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    if (length > 0)
      return "the log " + std::string(target, static_cast<std::size_t>(length));
  }
  return descriptor == STDOUT_FILENO ? "standard output" : "standard error";
}

// Tells the first failed write of the process, once: after it, the lines still written are lost
// too, most often for the same reason (a full disk). The caller holds the lock.
void tellWriteFailure(int descriptor, int error) {
  Teller &told = teller();
  if (told.told)
    return;
  told.told = true;
  const std::string message = "kivo: could not write to " + writtenTo(descriptor) + ": " +
                              std::strerror(error) + "; the lines written there are lost\n";
  if (::write(told.descriptor, message.data(), message.size()) < 0) {
    // Standard error failing too leaves nowhere to tell it.
  }
}

// Writes the text and answers how much of it was written, telling a failure.
std::size_t writeAll(int descriptor, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0) {
      // A write that takes nothing of a text is a device without room.
      tellWriteFailure(descriptor, written < 0 ? errno : ENOSPC);
      break;
    }
    done += static_cast<std::size_t>(written);
  }
  return done;
}

void endThreadLines();

// At a thread's end its unfinished lines are written, before another thread can take its id.
struct ThreadEnd {
  ~ThreadEnd() { endThreadLines(); }
};

// Keeps each thread's unfinished line apart until its end comes, then writes every finished line
// of the thread in one call; with the log opened for appending, a write is never interleaved with
// another process's.
class WholeLineBuffer : public std::streambuf {
public:
  explicit WholeLineBuffer(int descriptor) : descriptor_(descriptor) {}

  // Writes the unfinished lines, ended; the caller holds the lock.
  void endLines() {
    while (!pending_.empty())
      endLine(pending_.begin());
  }
  void endThreadLine() {
    const auto line = pending_.find(std::this_thread::get_id());
    if (line != pending_.end())
      endLine(line);
  }

protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    take(std::string_view(&byte, 1));
    return c;
  }
  std::streamsize xsputn(const char *text, std::streamsize size) override {
    take(std::string_view(text, static_cast<std::size_t>(size)));
    return size;
  }

private:
  using Pending = std::map<std::thread::id, std::string>;

  void take(std::string_view text) {
    static thread_local ThreadEnd threadEnd;
    const std::lock_guard guard(lock());
    const auto line = pending_.try_emplace(std::this_thread::get_id()).first;
    line->second += text;
    if (text.find('\n') != std::string_view::npos)
      writeFinished(line);
  }

  void endLine(Pending::iterator line) {
    line->second += '\n';
    writeFinished(line);
  }

  // Counts the lines the descriptor took whole: a line cut by a failed write is lost.
  void writeFinished(Pending::iterator line) {
    std::string &pending = line->second;
    const std::size_t end = pending.rfind('\n') + 1;
    const std::string_view written(pending.data(), writeAll(descriptor_, {pending.data(), end}));
    for (std::size_t start = 0, newline; (newline = written.find('\n', start)) != written.npos;
         start = newline + 1)
      count(written.substr(start, newline - start));
    pending.erase(0, end);
    if (pending.empty())
      pending_.erase(line);
  }

  int descriptor_;
  Pending pending_;
};

// Never destroyed, like the lock: the standard streams may be written to until the process ends.
WholeLineBuffer &outBuffer() {
  static auto *buffer = new WholeLineBuffer(STDOUT_FILENO);
  return *buffer;
}

WholeLineBuffer &errorBuffer() {
  static auto *buffer = new WholeLineBuffer(STDERR_FILENO);
  return *buffer;
}

void endUnfinishedLines() {
  const std::lock_guard guard(lock());
  outBuffer().endLines();
  errorBuffer().endLines();
}

void endThreadLines() {
  const std::lock_guard guard(lock());
  outBuffer().endThreadLine();
  errorBuffer().endThreadLine();
}

} // namespace

bool countsAsRunMessage(std::string_view line) {
  return line.substr(0, 4) == kMessageMark && !line.starts_with(kTimerMark);
}

void writeLogInWholeLines() {
  Teller &told = teller();
  told.descriptor = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  for (int descriptor : {STDOUT_FILENO, STDERR_FILENO})
    ::fstat(descriptor, &told.streams[descriptor]);
  std::atexit(endUnfinishedLines);
  std::cout.flush();
  std::cerr.flush();
  std::cout.rdbuf(&outBuffer());
  std::cerr.rdbuf(&errorBuffer());
  std::clog.rdbuf(&errorBuffer());
}

void startCountingRunMessages() {
  const std::lock_guard guard(lock());
  counted() = RunMessages();
}

RunMessages countedRunMessages() {
  endUnfinishedLines();
  const std::lock_guard guard(lock());
  return counted();
}

} // namespace host::app
