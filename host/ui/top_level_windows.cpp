#include "host/ui/top_level_windows.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace host::ui {

namespace {

struct WindowTable {
  std::mutex mutex;
  std::map<HWND, std::string> titles; // ids grow, so map order is creation order
  HWND nextId = 0x10000;
};

WindowTable &table() {
  static WindowTable windows;
  return windows;
}

} // namespace

HWND CreateTopLevelWindow(const std::string &title) {
  std::lock_guard guard(table().mutex);
  HWND window = table().nextId++;
  table().titles[window] = title;
  return window;
}

bool DestroyWindow(HWND window) {
  std::lock_guard guard(table().mutex);
  return table().titles.erase(window) == 1;
}

bool IsWindow(HWND window) {
  std::lock_guard guard(table().mutex);
  return table().titles.contains(window);
}

int GetWindowText(HWND window, char *buffer, int max) {
  if (buffer == nullptr || max <= 0)
    return 0;
  std::lock_guard guard(table().mutex);
  auto found = table().titles.find(window);
  std::string_view title;
  if (found != table().titles.end())
    title = found->second;
  size_t length = std::min(title.size(), static_cast<size_t>(max - 1));
  if (length > 0)
    std::memcpy(buffer, title.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

bool SetWindowText(HWND window, const std::string &title) {
  std::lock_guard guard(table().mutex);
  auto found = table().titles.find(window);
  if (found == table().titles.end())
    return false;
  found->second = title;
  return true;
}

bool EnumWindows(const std::function<bool(HWND)> &visit) {
  std::vector<HWND> windows;
  {
    std::lock_guard guard(table().mutex);
    for (const auto &[window, title] : table().titles)
      windows.push_back(window);
  }
  for (HWND window : windows)
    if (IsWindow(window) && !visit(window))
      return false;
  return true;
}

HWND FindWindow(const char *className, const char *title) {
  if (className != nullptr || title == nullptr)
    return 0;
  std::lock_guard guard(table().mutex);
  for (const auto &[window, text] : table().titles)
    if (text == title)
      return window;
  return 0;
}

} // namespace host::ui
