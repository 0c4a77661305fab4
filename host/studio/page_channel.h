// Between the server's threads and the UI thread: the page's requests wait in a queue until the
// UI thread is ready for input (its main loop is idle, or a dialog asks its user), and each time
// it is ready it publishes the view of what it shows, which the page's long polls receive.
#pragma once

#include "host/studio/page_request.h"
#include "host/studio/shown_pictures.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace host::studio {

class PageChannel {
public:
  // Server side: queues a request for the UI thread; false once the studio is ending.
  bool post(PageRequest request);
  // Server side: the view once its version is above `seen`, or the latest one when `wait` runs
  // out, the studio ends or wakePolls() is called. A page that has the view just before the
  // latest gets only what changed (viewChanges), as an edit in a long document changes little.
  // The view is given as JSON text, written once for every page that asks for it; once the
  // studio has ended, only {"closed": true}.
  [[nodiscard]] std::string viewAfter(std::uint64_t seen, std::chrono::milliseconds wait);
  // The same, for a poll that checked its page after reading wakesSoFar(): a wakePolls() since
  // then ends it at once, so that a page replaced between its check and its wait is not kept
  // waiting for the whole of `wait`.
  [[nodiscard]] std::string viewAfter(std::uint64_t seen, std::chrono::milliseconds wait,
                                      std::uint64_t wakesBefore);
  // Server side: every waiting viewAfter returns (its page may have been replaced).
  void wakePolls();
  // How many times wakePolls() has been called: read before a poll checks its page.
  [[nodiscard]] std::uint64_t wakesSoFar() const;
  // Whether the studio holds what its ending would lose: an unsaved document or a run going on.
  [[nodiscard]] bool holdsWork() const;

  // UI thread: shows a new view (its "version" is set here, and "taken", the count of requests
  // served before it, by which a page knows its view shows all it sent) and waits for the next
  // request; nothing once the studio is ending.
  [[nodiscard]] std::optional<PageRequest> publishAndTake(nlohmann::json view);
  // How the top-level blocks from index `from` up to `to` of the document the views show are
  // made: a long document's view holds only the piece around its selection, and its page asks
  // for the others as they come into sight.
  using BlockSource = std::function<nlohmann::json(std::size_t from, std::size_t to)>;
  // UI thread: sets the source. It is called on a server thread, and only while the UI thread
  // waits in publishAndTake, under the lock it must take to go on: the document holds still.
  void serveBlocksFrom(BlockSource source);
  // Server side: the blocks as the view of that version shows them, as JSON text; nothing when
  // that view is not the latest or the UI thread is busy (the page asks again once its poll
  // brings the next view: a page's request never holds a server thread while a run goes on).
  [[nodiscard]] std::optional<std::string> blocksOf(std::uint64_t version, std::size_t from,
                                                    std::size_t to);
  // Any thread: a long run's progress, shown over the last view with the windows that show it
  // (their "handle"s).
  void showProgress(const std::string &text, int position,
                    nlohmann::json windows = nlohmann::json::array());
  // Any thread: a run's progress has ended, without a view of its own: the run's end follows at
  // once with the view the page waits for, or a window the run asks from, and a view published
  // between would cost the page a draw and a poll before it (the views carry the end).
  void endProgress();
  // Server side: whether the progress shown now has the window of that handle.
  [[nodiscard]] bool showsProgressWindow(std::uint32_t handle) const;
  // The handles of the windows the progress shown now has.
  [[nodiscard]] std::vector<std::uint32_t> progressWindows() const;

  // The pictures the views name, which the server sends at their addresses.
  [[nodiscard]] ShownPictures &pictures() { return pictures_; }

  // Ends the studio: the UI thread's wait and every poll return.
  void close();
  [[nodiscard]] bool closed() const;
  // Waits until close() was called.
  void waitUntilClosed();

private:
  void publishLocked(nlohmann::json view);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<PageRequest> requests_;
  nlohmann::json view_ = nlohmann::json::object();
  nlohmann::json previous_; // the view before view_
  // view_ as text, and what changed from previous_ to view_ as text, each written once a page
  // asks for it
  std::string viewText_;
  std::string changesText_;
  nlohmann::json progress_;
  std::uint64_t version_ = 0;
  std::uint64_t taken_ = 0;
  std::uint64_t wakes_ = 0;
  bool closed_ = false;
  BlockSource blockSource_;
  // Whether the UI thread waits in publishAndTake for a request.
  bool uiWaits_ = false;
  ShownPictures pictures_;
};

} // namespace host::studio
