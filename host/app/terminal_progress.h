// The progress of a long run for a person at a terminal: one line, rewritten in place. A report
// of many records reports far more often than anyone can read, so the line is rewritten only
// when its text or number changed, at most about ten times a second, each time in one write.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

namespace host::app {

class TerminalProgress {
public:
  explicit TerminalProgress(std::ostream &out) : out_(out) {}
  // The text and position (0 to 100) of a step; a negative position clears the line.
  void show(const std::string &text, int position);

private:
  std::ostream &out_;
  std::string shown_; // the line on the terminal, empty when none
  std::chrono::steady_clock::time_point written_{};
};

} // namespace host::app
