// A run's progress for the page. A run reports far more often than anyone can read (a report of
// 20,000 records about 40,000 times), and each report the page is shown is a view published and
// drawn; so, as on a terminal, the page is shown the first report of a run, and otherwise at most
// one report every interval. The run's end comes with the view the run publishes next. The run's
// windows (the progress window, with its Cancel) are looked at only for a report that is shown:
// asking a window of another thread whether it is shown waits for that thread, which cost a run
// more than its own work.
#pragma once

#include "host/studio/page_channel.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace host::studio {

// The line of text and the bar position the first of a run's windows (windowsOfOtherThreads)
// shows now; nothing when it shows neither yet.
[[nodiscard]] std::optional<std::pair<std::string, int>>
shownProgress(const nlohmann::json &windows);

class ProgressFeed {
public:
  ProgressFeed(PageChannel &channel, std::chrono::milliseconds interval)
      : channel_(channel), interval_(interval) {}

  // The text and position of a step; an empty text with a negative position ends the run.
  void show(const std::string &text, int position);
  // The step shown now, whatever the interval, with the windows open now.
  void showNow(const std::string &text, int position);

private:
  void publish(const std::string &text, int position, std::chrono::steady_clock::time_point now);

  PageChannel &channel_;
  const std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::optional<std::chrono::steady_clock::time_point> shownAt_;
};

} // namespace host::studio
