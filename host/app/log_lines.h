// The add-in's log is one file that every run on a user folder appends to, often many runs at
// once. The process's own streams are put under writers that hand the file whole lines, each in
// one write, so that lines of different runs never tear; and the lines this process writes are
// counted here, so that a run tells only its own warnings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host::app {

// The one place that decides whether a line written to the log is one of the run's warnings or
// messages, told to the person after the command.
[[nodiscard]] bool countsAsRunMessage(std::string_view line);

// How many of the run's messages are kept to be shown.
inline constexpr std::size_t kRunMessagesKept = 5;

struct RunMessages {
  std::size_t count = 0;
  std::vector<std::string> first; // the first lines counted, as written
};

// Puts the whole-line writers under std::cout, std::cerr and std::clog, which write to the
// descriptors 1 and 2 wherever these point at the time. Each thread's line is kept apart until
// it ends. The first write that fails (the log's disk is full) is told once on the standard
// error the process had at this call, naming the file and why. Call once, before the add-in
// loads.
void writeLogInWholeLines();
// Counts from now on: the run's messages are those written after this call.
void startCountingRunMessages();
// Writes what waits of an unfinished line as a line of its own, and answers what was counted:
// the lines written whole, not those a failed write lost.
[[nodiscard]] RunMessages countedRunMessages();

} // namespace host::app
