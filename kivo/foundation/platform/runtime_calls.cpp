/*
 * Runs a command through /bin/sh and waits for its end, and wraps a few library calls on text,
 * bytes and numbers.
 */
#include "kivo/foundation/platform/runtime_calls.h"

#include "host/win32/child_start.h"

#include <cerrno>
#include <cstring>
#include <sys/wait.h>

// As the runtime library's system, through the one road every child takes.
int runShell(const char *commandLine) {
  host::win32::ChildStart start({"/bin/sh", "-c", commandLine});
  pid_t child = 0;
  if (start.start(child) != 0)
    return -1;
  int status = 0;
  // A signal can interrupt the wait; trying again keeps the child from being left unreaped.
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR)
      return -1;
  // This is the raw wait status, not the exit code: a command that exits with 3 gives 768.
  return status;
}

const char *findText(const char *text, const char *part) { return std::strstr(text, part); }

void *copyBytes(void *to, const void *from, std::size_t count) {
  return std::memmove(to, from, count);
}

int compareBytes(const void *a, const void *b, std::size_t count) {
  // memcmp promises only a sign, so its result is folded to -1, 0 or 1.
  int order = std::memcmp(a, b, count);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

long toLong(double value) { return static_cast<long>(value); }

void KivoDescriptorSet::add(int descriptor) {
  if (count < kCapacity)
    descriptors[count++] = descriptor;
}

bool KivoDescriptorSet::contains(int descriptor) const {
  for (int i = 0; i < count; ++i)
    if (descriptors[i] == descriptor)
      return true;
  return false;
}
