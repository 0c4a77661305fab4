// A small page that forwards a browser to an address, written where only this user can read it
// (a folder of mode 0700, the file 0600), so that an address with a secret in it is handed to
// another program as a file name, never on its command line.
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

private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

} // namespace host::app
