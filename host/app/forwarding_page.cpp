#include "host/app/forwarding_page.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace host::app {

namespace fs = std::filesystem;

namespace {

std::string attributeText(const std::string &text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '&')
      escaped += "&amp;";
    else if (c == '"')
      escaped += "&quot;";
    else if (c == '<')
      escaped += "&lt;";
    else
      escaped += c;
  }
  return escaped;
}

bool writeAll(int descriptor, const std::string &text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      return false;
    written += static_cast<std::size_t>(count);
  }
  return true;
}

} // namespace

ForwardingPage::ForwardingPage(const std::string &address) {
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / "kivo-studio-XXXXXX").string();
  if (error || ::mkdtemp(pattern.data()) == nullptr)
    return;
  folder_ = pattern;
  const fs::path file = folder_ / "studio.html";
  const int descriptor =
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0)
    return;
  const std::string target = attributeText(address);
  const std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                           "<meta http-equiv=\"refresh\" content=\"0; url=" +
                           target + "\"><title>Kivo Studio</title></head>\n<body><a href=\"" +
                           target + "\">Open the studio</a></body></html>\n";
  const bool written = writeAll(descriptor, page);
  if (::close(descriptor) == 0 && written)
    file_ = file;
}

ForwardingPage::~ForwardingPage() {
  if (folder_.empty())
    return;
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

} // namespace host::app
