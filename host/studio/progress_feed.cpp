#include "host/studio/progress_feed.h"

#include "host/studio/web_user.h"

namespace host::studio {

void ProgressFeed::show(const std::string &text, int position) {
  std::lock_guard guard(mutex_);
  if (text.empty() && position < 0) {
    shownAt_.reset();
    channel_.endProgress();
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (shownAt_ && now - *shownAt_ < interval_)
    return;
  publish(text, position, now);
}

void ProgressFeed::showNow(const std::string &text, int position) {
  std::lock_guard guard(mutex_);
  publish(text, position, std::chrono::steady_clock::now());
}

void ProgressFeed::publish(const std::string &text, int position,
                           std::chrono::steady_clock::time_point now) {
  channel_.showProgress(text, position, windowsOfOtherThreads());
  shownAt_ = now;
}

} // namespace host::studio
