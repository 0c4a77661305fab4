// A small page that forwards a browser to an address, written where only this user can read it
// (a folder of mode 0700, the file 0600), so that an address with a secret in it is handed to
// another program as a file name, never on its command line. The folder's name carries the
// studio's process id: a studio that ended without removing its page (killed, or its terminal
// closed) leaves a page that a later studio recognises as stale and removes.
#pragma once

#include <filesystem>
#include <string>

namespace host::app {

class ForwardingPage {
public:
  // Writes the page in a new folder of the system's temporary folder; `file()` is empty when it
  // could not be written.
  explicit ForwardingPage(const std::string &address);
  // Removes the page and its folder.
  ~ForwardingPage();
  ForwardingPage(const ForwardingPage &) = delete;
  ForwardingPage &operator=(const ForwardingPage &) = delete;

  [[nodiscard]] const std::filesystem::path &file() const { return file_; }

  // Removes from the temporary folder `folder` the pages of studios that no longer run: only
  // folders of this class's own name pattern and mode 0700, owned by this user, holding nothing
  // but a page of mode 0600, whose recorded process has ended. Answers how many went.
  static int removeStale(const std::filesystem::path &folder);

private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

} // namespace host::app
