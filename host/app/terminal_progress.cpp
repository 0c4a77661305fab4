/*
 * Keeps one terminal line showing a run's current step, and reads from the environment how far
 * apart rewrites must be.
 */
#include "host/app/terminal_progress.h"

#include <cstdlib>
#include <ostream>
#include <string>

namespace host::app {

namespace {

constexpr std::chrono::milliseconds kShortestInterval{100};
constexpr char kClearLine[] = "\r\033[K";

} // namespace

std::chrono::milliseconds progressInterval() {
  const char *given = std::getenv("KIVO_PROGRESS_INTERVAL_MS");
  if (given == nullptr || *given == '\0')
    return kShortestInterval;
  char *end = nullptr;
  const long milliseconds = std::strtol(given, &end, 10);
  // The whole value must be a number: "250" gives 250 ms, while "250ms" or "-5" falls back to 100
  // ms.
  return *end == '\0' && milliseconds >= 0 ? std::chrono::milliseconds(milliseconds)
                                            : kShortestInterval;
}

void TerminalProgress::show(const std::string &text, int position, bool now) {
  if (position < 0) {
    if (!shown_.empty())
      out_ << kClearLine << std::flush;
    shown_.clear();
    return;
  }
  std::string line = label_ + text + " " + std::to_string(position) + "%";
  // The clear sequence erases one row only, so a line break in the text would leave its earlier
  // rows behind.
  for (char &c : line)
    if (c == '\n' || c == '\r')
      c = ' ';
  const auto at = std::chrono::steady_clock::now();
  // The first line of a run is shown at once.
  if (line == shown_ || (!now && !shown_.empty() && at - written_ < interval_))
    return;
  out_ << (kClearLine + line) << std::flush;
  // Skipped steps don't get here, so the interval counts from the last line written.
  shown_ = std::move(line);
  written_ = at;
}

} // namespace host::app
