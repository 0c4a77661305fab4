// The studio's web server: one page on 127.0.0.1 at a free port, its static files from the
// home folder, the pictures of the resource library (toolbar strips, image lists, icons) from
// the library's folder, its view by long poll, the pictures of the document its views name (to
// the page, which sends its token) and its requests handed to the UI thread through the page
// channel. It serves one page at a time: the latest page that shows the token takes the session
// over (a reload, Back and Forward, the address opened again) and the one before is told it was
// replaced. The page's going away (its goodbye, or its heartbeat falling silent) ends the studio,
// unless a document is unsaved or a run is going on: then it waits for a page to come back, or
// for Ctrl-C.
#pragma once

#include "host/studio/page_channel.h"
#include "host/studio/studio_places.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace host::studio {

// How long a poll is held open, how often the page says it is there, how long it may stay silent
// before it counts as gone, and how long a page that said goodbye has to come back (a reload).
struct StudioTimes {
  std::chrono::milliseconds pollWait{20'000};
  std::chrono::milliseconds heartbeat{5'000};
  // Far above the heartbeat: a browser may slow the timers of a tab in the background to one a
  // minute.
  std::chrono::milliseconds silenceLimit{150'000};
  std::chrono::milliseconds reloadGrace{3'000};
};

class StudioServer {
public:
  // The page ("/SECRET/", under the run's secret) and its own files ("/SECRET/studio/...") come
  // from `staticFolder`, the add-in's help pages ("/SECRET/help/...") from `helpFolder`, the
  // resource library's "bitmapN.png" and "iconN.png" ("/SECRET/images/...") from the folder
  // `imageFolder` answers on the server's threads as each is asked for, since the add-in loads its
  // library once the server runs (none, or an empty folder: no pictures are served); nothing else
  // is served. The page's choosers list the folders of `places`.
  StudioServer(PageChannel &channel, StudioPlaces places, std::filesystem::path staticFolder,
               std::filesystem::path helpFolder,
               std::function<std::filesystem::path()> imageFolder = {}, StudioTimes times = {});
  ~StudioServer();
  StudioServer(const StudioServer &) = delete;
  StudioServer &operator=(const StudioServer &) = delete;

  // Called on the server's own thread, once each time the page has gone while the studio holds
  // work (and so goes on); set before start().
  void whenPageGoneWithWork(std::function<void()> tell);
  // Listens on a free port of 127.0.0.1 on a thread of its own; false when no port is free.
  [[nodiscard]] bool start();
  void stop();
  // "http://127.0.0.1:PORT/SECRET/#token=TOKEN", the address a person opens: a browser never
  // sends the fragment to a server, and sends the secret of its path only to the studio (every
  // answer keeps it out of the Referer), so that the page's loads are told from a stranger's.
  [[nodiscard]] std::string address() const;
  [[nodiscard]] int port() const;
  // Whether a page is open and its heartbeat was heard lately.
  [[nodiscard]] bool pageIsAlive() const;

private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace host::studio
