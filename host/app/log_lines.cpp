#include "host/app/log_lines.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <streambuf>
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

void writeAll(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(descriptor, text.data(), text.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Keeps an unfinished line until its end comes, then writes every finished line in one call;
// with the log opened for appending, a write is never interleaved with another process's.
class WholeLineBuffer : public std::streambuf {
public:
  explicit WholeLineBuffer(int descriptor) : descriptor_(descriptor) {}

  // Writes the unfinished line, ended; the caller holds the lock.
  void endLine() {
    if (pending_.empty())
      return;
    pending_ += '\n';
    writeFinished();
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
  void take(std::string_view text) {
    const std::lock_guard guard(lock());
    pending_ += text;
    if (text.find('\n') != std::string_view::npos)
      writeFinished();
  }

  void writeFinished() {
    const std::size_t end = pending_.rfind('\n') + 1;
    const std::string_view finished(pending_.data(), end);
    for (std::size_t start = 0; start < end;) {
      const std::size_t newline = finished.find('\n', start);
      count(finished.substr(start, newline - start));
      start = newline + 1;
    }
    writeAll(descriptor_, finished);
    pending_.erase(0, end);
  }

  int descriptor_;
  std::string pending_;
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
  outBuffer().endLine();
  errorBuffer().endLine();
}

} // namespace

bool countsAsRunMessage(std::string_view line) {
  return line.substr(0, 4) == kMessageMark && !line.starts_with(kTimerMark);
}

void writeLogInWholeLines() {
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
