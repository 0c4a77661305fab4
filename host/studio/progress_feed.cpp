#include "host/studio/progress_feed.h"

#include "host/studio/web_user.h"

namespace host::studio {

void ProgressFeed::show(const std::string &text, int position) {
  std::lock_guard guard(mutex_);
  if (text.empty() && position < 0) {
    shownAt_.reset();
    windows_.clear();
    channel_.showProgress(text, position);
    return;
  }
  std::vector<host::ui::HWND> windows = windowHandlesOfOtherThreads();
  const auto now = std::chrono::steady_clock::now();
  if (shownAt_ && windows == windows_ && now - *shownAt_ < interval_)
    return;
  channel_.showProgress(text, position, windowsOfOtherThreads());
  shownAt_ = now;
  windows_ = std::move(windows);
}

} // namespace host::studio
