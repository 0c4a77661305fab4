/*
 * Accepts a file as the help page only if it resolves to a regular file inside the help folder.
 * show checks the path before taking the lock, then changes page and serial together under it;
 * view reads both under the same lock, so they always match.
 */
#include "host/studio/help_panel.h"

#include "host/studio/access_guard.h"

#include <cctype>

namespace host::studio {

namespace fs = std::filesystem;

HelpPanel::HelpPanel(fs::path helpFolder) : helpFolder_(std::move(helpFolder)) {}

bool HelpPanel::show(const std::string &file) {
  std::error_code error;
  const fs::path folder = fs::weakly_canonical(helpFolder_, error);
  if (error)
    return false;
  // Links are followed first: a link in the help folder that leads out of it is not a page.
  const fs::path relative = fs::weakly_canonical(file, error).lexically_relative(folder);
  // With folder /h, /x/a.htm becomes ../x/a.htm and is turned down by its first part.
  if (error || relative.empty() || *relative.begin() == "..")
    return false;
  const auto page = pathBelow(helpFolder_, relative.string());
  if (!page || !fs::is_regular_file(*page, error))
    return false;
  std::lock_guard guard(mutex_);
  page_ = relative.generic_string();
  ++serial_;
  return true;
}

nlohmann::json HelpPanel::view() const {
  std::lock_guard guard(mutex_);
  if (serial_ == 0)
    return nullptr;
  return {{"page", "/help/" + addressPath(page_)}, {"serial", serial_}};
}

std::string addressPath(const std::string &name) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string path;
  for (const char c : name) {
    // Unsigned, because isalnum and the digit lookup need a non-negative value: a space, byte 32,
    // gives digits 2 and 0, hence %20.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      path += c;
    } else {
      path += '%';
      path += kDigits[byte >> 4];
      path += kDigits[byte & 15];
    }
  }
  return path;
}

} // namespace host::studio
