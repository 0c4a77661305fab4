// The progress of a long run for a person at a terminal: one line, rewritten in place. A report
// of many records reports far more often than anyone can read, so the line is rewritten only
// when its text or number changed, at most about ten times a second, each time in one write.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <utility>

namespace host::app {

// The shortest interval between two shown steps of a run: about a tenth of a second, or the
// milliseconds KIVO_PROGRESS_INTERVAL_MS says (tests set 0 to see every change).
[[nodiscard]] std::chrono::milliseconds progressInterval();

class TerminalProgress {
public:
  // Each line starts with the label: the template of a `kivo generate` run, as its other lines
  // name it.
  TerminalProgress(std::ostream &out, std::chrono::milliseconds interval, std::string label = {})
      : out_(out), interval_(interval), label_(std::move(label)) {}
  // The text and position (0 to 100) of a step; a negative position clears the line. A step
  // shown `now` is written whatever the interval.
  void show(const std::string &text, int position, bool now = false);

private:
  std::ostream &out_;
  const std::chrono::milliseconds interval_;
  const std::string label_;
  std::string shown_; // the line on the terminal, empty when none
  std::chrono::steady_clock::time_point written_{};
};

} // namespace host::app
