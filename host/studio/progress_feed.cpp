#include "host/studio/progress_feed.h"

#include "host/studio/web_user.h"

namespace host::studio {

namespace {

void findShownProgress(const nlohmann::json &window, std::string &text, int &position) {
  const std::string kind = window.value("kind", "");
  if (kind == "progress" && position < 0)
    position = window.value("position", 0);
  else if ((kind == "edit" || kind == "static") && text.empty())
    text = window.value("text", "");
  if (const auto children = window.find("children"); children != window.end())
    for (const nlohmann::json &child : *children)
      findShownProgress(child, text, position);
}

} // namespace

std::optional<std::pair<std::string, int>> shownProgress(const nlohmann::json &windows) {
  if (windows.empty())
    return std::nullopt;
  std::string text;
  int position = -1;
  findShownProgress(windows.front().value("window", nlohmann::json::object()), text, position);
  if (text.empty() || position < 0)
    return std::nullopt;
  return std::pair(std::move(text), position);
}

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
  // The run's window draws its latest step on a clock of its own: the top bar shows what the
  // window shows, taken in the same look at it, so that the page never shows two counts.
  nlohmann::json windows = windowsOfOtherThreads();
  if (const auto shown = shownProgress(windows))
    channel_.showProgress(shown->first, shown->second, std::move(windows));
  else
    channel_.showProgress(text, position, std::move(windows));
  shownAt_ = now;
}

} // namespace host::studio
