#include "kivo/foundation/platform/runtime_calls.h"

#include <cstdlib>
#include <cstring>

int runShell(const char *commandLine) { return std::system(commandLine); }

const char *findText(const char *text, const char *part) { return std::strstr(text, part); }

void *copyBytes(void *to, const void *from, std::size_t count) {
  return std::memmove(to, from, count);
}

int compareBytes(const void *a, const void *b, std::size_t count) {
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
