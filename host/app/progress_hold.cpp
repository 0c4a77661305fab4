#include "host/app/progress_hold.h"

#include "host/studio/progress_feed.h"
#include "host/studio/web_user.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace host::app {

std::optional<ProgressHold>
ProgressHold::fromEnvironment(std::function<void(const std::string &, int)> shown) {
  const char *pipe = std::getenv("KIVO_PROGRESS_HOLD");
  if (pipe == nullptr || *pipe == '\0')
    return std::nullopt;
  std::optional<std::regex> at;
  if (const char *pattern = std::getenv("KIVO_PROGRESS_HOLD_AT"); pattern != nullptr && *pattern)
    at.emplace(pattern);
  return ProgressHold(pipe, std::move(at), std::move(shown));
}

bool ProgressHold::operator()(const std::string &text, int position) {
  if (position < 0 ||
      (at_ && !std::regex_search(text + " " + std::to_string(position) + "%", *at_)))
    return false;
  // The window draws on a clock of its own: a hold at a step of the test's choosing waits until
  // it shows that step, so that whoever looks at the run sees where it waits. (The first step
  // may be the activity's text, which the window never shows.)
  for (;;) {
    const nlohmann::json windows = host::studio::windowsOfOtherThreads();
    const auto shown = host::studio::shownProgress(windows);
    if (at_ ? shown && shown->first == text && shown->second == position : !windows.empty())
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (shown_)
    shown_(text, position);
  std::ifstream held(pipe_);
  std::string line;
  std::getline(held, line);
  return true;
}

} // namespace host::app
