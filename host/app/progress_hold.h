// A test holds a run while its progress window shows: at a step of the run, once the window is
// shown, the run reads a line from the file KIVO_PROGRESS_HOLD names (a pipe the test writes to
// when it lets the run go on). The step is the first one, or the first whose line ("TEXT
// POSITION%") matches the pattern KIVO_PROGRESS_HOLD_AT, so that a test can act on the run at a
// record of its choosing (a cancel) without racing it; that step is held once the window shows
// it. Nothing holds a run without them.
#pragma once

#include <functional>
#include <optional>
#include <regex>
#include <string>

namespace host::app {

class ProgressHold {
public:
  // Null when KIVO_PROGRESS_HOLD is not set. `shown` shows the step held, with its window, to
  // whoever watches the run before it waits.
  [[nodiscard]] static std::optional<ProgressHold>
  fromEnvironment(std::function<void(const std::string &, int)> shown = {});

  // Waits at the step when it is the one to hold; answers whether it held (the hold is done).
  bool operator()(const std::string &text, int position);

private:
  ProgressHold(std::string pipe, std::optional<std::regex> at,
               std::function<void(const std::string &, int)> shown)
      : pipe_(std::move(pipe)), at_(std::move(at)), shown_(std::move(shown)) {}

  std::string pipe_;
  std::optional<std::regex> at_;
  std::function<void(const std::string &, int)> shown_;
};

} // namespace host::app
