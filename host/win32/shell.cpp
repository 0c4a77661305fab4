#include "host/win32/shell.h"

#include "host/win32/child_start.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace host::win32 {

namespace {

struct ShellState {
  std::mutex mutex;
  ShellOpenMode mode = ShellOpenMode::Record;
  ShellViewer viewer;
  std::vector<ShellOpenCall> calls;
};

ShellState &state() {
  static ShellState shell;
  return shell;
}

constexpr std::intptr_t openedAnswer = 42;

} // namespace

bool desktopSessionPresent() {
  const char *x11 = std::getenv("DISPLAY");
  const char *wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

bool startDesktopOpener(const std::string &path) {
  // Without a desktop session there is no viewer to start; the opener would fall back to a
  // program in the terminal or fail quietly after the caller moved on.
  if (!desktopSessionPresent())
    return false;
  // Everything the middle process needs is made before the fork, which copies one thread only.
  ChildStart opener({"xdg-open", path});
  // The opener runs detached: a short-lived middle process starts it and is reaped at once, so
  // the caller neither waits for the program nor leaves a zombie behind.
  const pid_t middle = ::fork();
  if (middle == 0) {
    pid_t child = 0;
    ::_exit(opener.start(child) == 0 ? 0 : 1);
  }
  if (middle < 0)
    return false;
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0)
    if (errno != EINTR)
      return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

std::intptr_t openAnswer(const ShellOpenCall &call, ShellOpenMode mode, const ShellViewer &viewer) {
  if (!call.verb.empty() && call.verb != "open")
    return SE_ERR_NOASSOC;
  struct stat info {};
  if (call.file.empty() || ::stat(call.file.c_str(), &info) != 0)
    return ERROR_FILE_NOT_FOUND;
  if (viewer && call.parameters.empty() && viewer(call.file))
    return openedAnswer;
  if (mode == ShellOpenMode::Record)
    return openedAnswer;
  if (!call.parameters.empty())
    return SE_ERR_NOASSOC;
  return startDesktopOpener(call.file) ? openedAnswer : SE_ERR_NOASSOC;
}

} // namespace

std::intptr_t ShellExecute(HWND owner, const char *verb, const char *file, const char *parameters,
                           const char *directory, int show) {
  ShellOpenCall call{owner,
                     verb ? verb : "",
                     file ? file : "",
                     parameters ? parameters : "",
                     directory ? directory : "",
                     show,
                     0};
  ShellState &shell = state();
  ShellOpenMode mode;
  ShellViewer viewer;
  {
    std::lock_guard guard(shell.mutex);
    mode = shell.mode;
    viewer = shell.viewer;
  }
  call.answer = openAnswer(call, mode, viewer);
  std::lock_guard guard(shell.mutex);
  shell.calls.push_back(call);
  return call.answer;
}

void setShellOpenMode(ShellOpenMode mode) {
  std::lock_guard guard(state().mutex);
  state().mode = mode;
}

void setShellViewer(ShellViewer viewer) {
  std::lock_guard guard(state().mutex);
  state().viewer = std::move(viewer);
}

std::vector<ShellOpenCall> shellOpenCalls() {
  std::lock_guard guard(state().mutex);
  return state().calls;
}

void clearShellOpenCalls() {
  std::lock_guard guard(state().mutex);
  state().calls.clear();
}

} // namespace host::win32
