// A run's progress for the page. A run reports far more often than anyone can read (a report of
// 20,000 records about 40,000 times), and each report the page is shown is a view published and
// drawn; so, as on a terminal, the page is shown the first report of a run, each report whose
// windows changed (the progress window appearing, with its Cancel), the run's end, and otherwise
// at most one report every interval.
#pragma once

#include "host/studio/page_channel.h"
#include "host/ui/window_system.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace host::studio {

class ProgressFeed {
public:
  ProgressFeed(PageChannel &channel, std::chrono::milliseconds interval)
      : channel_(channel), interval_(interval) {}

  // The text and position of a step; an empty text with a negative position ends the run.
  void show(const std::string &text, int position);

private:
  PageChannel &channel_;
  const std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::optional<std::chrono::steady_clock::time_point> shownAt_;
  std::vector<host::ui::HWND> windows_;
};

} // namespace host::studio
