#include "host/app/terminal_progress.h"

#include <ostream>

namespace host::app {

namespace {

constexpr std::chrono::milliseconds kShortestInterval{100};
constexpr char kClearLine[] = "\r\033[K";

} // namespace

void TerminalProgress::show(const std::string &text, int position) {
  if (position < 0) {
    if (!shown_.empty())
      out_ << kClearLine << std::flush;
    shown_.clear();
    return;
  }
  std::string line = text + " " + std::to_string(position) + "%";
  for (char &c : line)
    if (c == '\n' || c == '\r')
      c = ' ';
  const auto now = std::chrono::steady_clock::now();
  if (line == shown_ || now - written_ < kShortestInterval)
    return;
  out_ << (kClearLine + line) << std::flush;
  shown_ = std::move(line);
  written_ = now;
}

} // namespace host::app
