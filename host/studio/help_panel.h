// The add-in's help pages in a side panel of the studio's page: a file the add-in asks the host
// to show is taken when it lies in the help folder, and the page is told to show it. Files
// elsewhere are left to the desktop.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

namespace host::studio {

class HelpPanel {
public:
  explicit HelpPanel(std::filesystem::path helpFolder);

  // Whether the file is a page of the help folder; when it is, it becomes the page shown.
  bool show(const std::string &file);

  // Nothing until a page was asked for; then {"page": "/help/NAME", "serial": N}, the serial
  // counting the askings, so that a page asked for again opens the panel again.
  [[nodiscard]] nlohmann::json view() const;

private:
  std::filesystem::path helpFolder_;
  mutable std::mutex mutex_;
  std::string page_;
  std::uint64_t serial_ = 0;
};

// A name below a folder as an address's path: '/' kept, other characters than letters, digits
// and "-._~" percent-encoded.
[[nodiscard]] std::string addressPath(const std::string &name);

} // namespace host::studio
