#include "host/app/logged_messages.h"

#include "host/app/log_lines.h"
#include "host/win32/shown_name.h"

#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace host::app {

namespace {

// The file standard error writes to: the log once the add-in's start-up opened it (on the COM
// road, later than the command's start); empty when it is no file.
std::string logPath() {
  struct stat log {};
  if (::fstat(STDERR_FILENO, &log) != 0 || !S_ISREG(log.st_mode))
    return "";
  char target[4096];
  const ssize_t length = ::readlink("/proc/self/fd/2", target, sizeof target - 1);
  return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "";
}

} // namespace

LoggedMessages::LoggedMessages() { startCountingRunMessages(); }

void LoggedMessages::tell(PersonStreams &person, const std::vector<std::string> &documents,
                          const std::string &label) const {
  const std::string path = logPath();
  if (path.empty())
    return;
  const RunMessages messages = countedRunMessages();
  if (messages.count == 0)
    return;
  std::string told = "kivo: the run";
  for (std::size_t at = 0; at < documents.size(); ++at)
    told += (at == 0 ? " of " : ", ") + host::win32::shownName(documents[at]);
  told += " wrote " + std::to_string(messages.count) +
          (messages.count == 1 ? " warning or message" : " warnings or messages") + " to the log " +
          path;
  if (messages.count > messages.first.size())
    told += "; the first " + std::to_string(messages.first.size());
  told += ":\n";
  for (const std::string &line : messages.first)
    told += "  " + label + host::win32::shownName(line) + "\n";
  person.err() << told;
}

} // namespace host::app
