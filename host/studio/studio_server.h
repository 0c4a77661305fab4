// The studio's web server: one page on 127.0.0.1 at a free port, its static files from the
// home folder, the pictures of the resource library (toolbar strips, image lists, icons) from
// the library's folder, its view by long poll and its requests handed to the UI thread through
// the page channel. It serves one page at a time: another page is told that the studio is in use;
// the page's going away (or its silence) ends the studio.
#pragma once

#include "host/studio/page_channel.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace host::studio {

class StudioServer {
public:
  // The page's own files come from `staticFolder`, the add-in's help pages ("/help/...") from
  // `helpFolder`, the resource library's "bitmapN.png" and "iconN.png" ("/images/...") from
  // `imageFolder` (none: no pictures are served); nothing else is served. The page's choosers
  // list the folders below `startFolder`.
  StudioServer(PageChannel &channel, std::filesystem::path startFolder,
               std::filesystem::path staticFolder, std::filesystem::path helpFolder,
               std::filesystem::path imageFolder = {});
  ~StudioServer();
  StudioServer(const StudioServer &) = delete;
  StudioServer &operator=(const StudioServer &) = delete;

  // Listens on a free port of 127.0.0.1 on a thread of its own; false when no port is free.
  [[nodiscard]] bool start();
  void stop();
  // "http://127.0.0.1:PORT/?token=TOKEN", the address a person opens.
  [[nodiscard]] std::string address() const;
  [[nodiscard]] int port() const;
  // Whether a page is open and polling (or was, a moment ago).
  [[nodiscard]] bool pageIsAlive() const;

private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace host::studio
