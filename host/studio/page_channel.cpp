/*
 * Passes requests one way and JSON views the other under one mutex and one condition variable.
 * post queues a request; publishAndTake publishes a view and then sleeps until a request is there.
 * Each publish raises the version, which is what viewAfter waits for. The waiters share the
 * variable though they wait for different things, so a change notifies all of them and each tests
 * its own condition again. Nothing resets closed_, so close is final.
 */
#include "host/studio/page_channel.h"

#include "host/studio/page_json.h"
#include "host/studio/view_changes.h"

#include <algorithm>

namespace host::studio {

bool PageChannel::post(PageRequest request) {
  std::lock_guard guard(mutex_);
  if (closed_)
    return false;
  requests_.push_back(std::move(request));
  changed_.notify_all();
  return true;
}

std::string PageChannel::viewAfter(std::uint64_t seen, std::chrono::milliseconds wait) {
  return viewAfter(seen, wait, wakesSoFar());
}

std::string PageChannel::viewAfter(std::uint64_t seen, std::chrono::milliseconds wait,
                                   std::uint64_t wakesBefore) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, wait,
                    [&] { return closed_ || version_ > seen || wakes_ != wakesBefore; });
  if (closed_)
    return R"({"closed":true})";
  // With version_ at 7, a page that has seen 6 gets the changes, while one that has seen 5, or 7
  // after a timeout, gets the whole view. A page with nothing yet (0) gets the whole view even at
  // version 1.
  if (seen > 0 && seen + 1 == version_ && previous_.is_object()) {
    if (changesText_.empty())
      changesText_ = viewChanges(previous_, view_, {{"closed", false}});
    return changesText_;
  }
  if (viewText_.empty())
    viewText_ = pageJson(view_);
  return viewText_;
}

void PageChannel::wakePolls() {
  std::lock_guard guard(mutex_);
  ++wakes_;
  changed_.notify_all();
}

std::uint64_t PageChannel::wakesSoFar() const {
  std::lock_guard guard(mutex_);
  return wakes_;
}

bool PageChannel::holdsWork() const {
  std::lock_guard guard(mutex_);
  if (progress_.is_object())
    return true;
  // Before the first publish view_ is an empty object, so there is no work to lose; a document
  // without a "saved" entry counts as saved.
  const auto documents = view_.find("documents");
  if (documents == view_.end() || !documents->is_array())
    return false;
  return std::any_of(documents->begin(), documents->end(), [](const nlohmann::json &document) {
    return !document.value("saved", true);
  });
}

void PageChannel::publishLocked(nlohmann::json view) {
  view["version"] = ++version_;
  view["taken"] = taken_;
  view["progress"] = progress_;
  view["closed"] = false;
  // The old view must move to previous_ before view_ is overwritten. Both cached texts describe
  // the old pair, so they go with it.
  previous_ = std::move(view_);
  view_ = std::move(view);
  viewText_.clear();
  changesText_.clear();
  changed_.notify_all();
}

std::optional<PageRequest> PageChannel::publishAndTake(nlohmann::json view) {
  std::unique_lock lock(mutex_);
  // Input is taken only while nothing runs, so a run's progress has ended by now.
  progress_ = nullptr;
  publishLocked(std::move(view));
  uiWaits_ = true;
  // The wait releases the mutex, which is when blocksOf can find uiWaits_ true; it is false again
  // before this thread gives the lock up.
  changed_.wait(lock, [&] { return closed_ || !requests_.empty(); });
  uiWaits_ = false;
  // Tested before the queue, so requests still waiting at close are not served.
  if (closed_)
    return std::nullopt;
  PageRequest request = std::move(requests_.front());
  requests_.pop_front();
  ++taken_;
  return request;
}

void PageChannel::serveBlocksFrom(BlockSource source) {
  std::lock_guard guard(mutex_);
  blockSource_ = std::move(source);
}

std::optional<std::string> PageChannel::blocksOf(std::uint64_t version, std::size_t from,
                                                 std::size_t to) {
  std::lock_guard guard(mutex_);
  if (closed_ || version_ != version || !uiWaits_ || !blockSource_)
    return std::nullopt;
  return pageJson(blockSource_(from, to));
}

void PageChannel::showProgress(const std::string &text, int position, nlohmann::json windows) {
  std::lock_guard guard(mutex_);
  progress_ = nlohmann::json{{"text", text}, {"position", position}, {"windows", windows}};
  // A copy, because publishLocked still needs view_ intact as the previous view to compare with.
  nlohmann::json view = view_;
  view["busy"] = true;
  // The thread runs again, so the window it asked from has been answered: a page must not
  // answer it twice.
  view["prompt"] = nullptr;
  view["prompts"] = nlohmann::json::array();
  publishLocked(std::move(view));
}

void PageChannel::endProgress() {
  std::lock_guard guard(mutex_);
  progress_ = nullptr;
}

bool PageChannel::showsProgressWindow(std::uint32_t handle) const {
  // progressWindows takes the mutex itself, and std::mutex is not recursive, so no lock may be
  // held here.
  const std::vector<std::uint32_t> shown = progressWindows();
  return std::find(shown.begin(), shown.end(), handle) != shown.end();
}

std::vector<std::uint32_t> PageChannel::progressWindows() const {
  std::lock_guard guard(mutex_);
  std::vector<std::uint32_t> handles;
  if (progress_.is_object())
    for (const nlohmann::json &window : progress_["windows"])
      handles.push_back(window.value("handle", 0u));
  return handles;
}

void PageChannel::close() {
  std::lock_guard guard(mutex_);
  closed_ = true;
  changed_.notify_all();
}

bool PageChannel::closed() const {
  std::lock_guard guard(mutex_);
  return closed_;
}

void PageChannel::waitUntilClosed() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return closed_; });
}

} // namespace host::studio
