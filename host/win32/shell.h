// Opening a file or folder with its associated program. By default calls are only recorded,
// so tests and unattended runs never start programs; the host program switches to the
// desktop's opener when it runs for a person. No path ever passes through a shell command line.
#pragma once

#include "host/win32/win_types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host::win32 {

inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr std::intptr_t SE_ERR_NOASSOC = 31;

struct ShellOpenCall {
  HWND owner = 0;
  std::string verb, file, parameters, directory;
  int show = 0;
  std::intptr_t answer = 0; // ShellExecute's answer
};

enum class ShellOpenMode { Record, Desktop };

// Answers above 32 on success; ERROR_FILE_NOT_FOUND when nothing exists at the path,
// SE_ERR_NOASSOC for a verb other than "open", for parameters the opener cannot take, or when
// the desktop's opener cannot show the file (no desktop session, no opener).
std::intptr_t ShellExecute(HWND owner, const char *verb, const char *file, const char *parameters,
                           const char *directory, int show);

void setShellOpenMode(ShellOpenMode mode);

// Whether a desktop session (X11 or Wayland) is there to show what the opener opens.
bool desktopSessionPresent();
// Starts the desktop's opener ("xdg-open", found on PATH) on the file, detached and with the
// default signal mask and dispositions; false without a desktop session or when it cannot start.
bool startDesktopOpener(const std::string &path);

// A viewer of the host's own that comes before the mode (the studio's page): it answers whether
// it showed the file; one that did not leaves the file to the mode. An empty one removes it.
using ShellViewer = std::function<bool(const std::string &file)>;
void setShellViewer(ShellViewer viewer);
std::vector<ShellOpenCall> shellOpenCalls();
void clearShellOpenCalls();

} // namespace host::win32
