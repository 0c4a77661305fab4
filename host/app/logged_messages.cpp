#include "host/app/logged_messages.h"

#include <fstream>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace host::app {

namespace {

constexpr std::size_t kLinesShown = 5;
// How the add-in begins a line that reports a warning, an error or another message to the log.
constexpr char kMessageMark[] = "*** ";
// The add-in's timing lines (an account pushed twice when a template regenerates itself) are
// for its developers: they stay in the log, but are none of the person's warnings.
constexpr char kTimerMark[] = "*** Timer Warning:";

} // namespace

LoggedMessages::LoggedMessages() {
  struct stat log {};
  if (::fstat(STDERR_FILENO, &log) != 0 || !S_ISREG(log.st_mode))
    return;
  char target[4096];
  const ssize_t length = ::readlink("/proc/self/fd/2", target, sizeof target - 1);
  if (length <= 0)
    return;
  path_.assign(target, static_cast<std::size_t>(length));
  start_ = log.st_size;
}

void LoggedMessages::tell(PersonStreams &person) const {
  if (path_.empty())
    return;
  std::ifstream log(path_, std::ios::binary);
  log.seekg(start_);
  std::size_t count = 0;
  std::vector<std::string> first;
  for (std::string line; std::getline(log, line);) {
    if (line.rfind(kMessageMark, 0) != 0 || line.rfind(kTimerMark, 0) == 0)
      continue;
    if (++count <= kLinesShown)
      first.push_back(line);
  }
  if (count == 0)
    return;
  person.err() << "kivo: the run wrote " << count
               << (count == 1 ? " warning or message" : " warnings or messages") << " to the log "
               << path_;
  if (count > first.size())
    person.err() << "; the first " << first.size();
  person.err() << ":\n";
  for (const std::string &line : first)
    person.err() << "  " << line << "\n";
}

} // namespace host::app
