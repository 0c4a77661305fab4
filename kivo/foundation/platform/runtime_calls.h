// Plain runtime calls the system reaches through the portability layer: the shell, text and
// byte helpers, and the descriptor set of the child process.
#pragma once

#include <cstddef>

// The result of the runtime library's system: 0 when the command ran and exited with 0.
int runShell(const char *commandLine);
// The first occurrence of part in text, or null.
const char *findText(const char *text, const char *part);
// Overlap-safe; returns the target.
void *copyBytes(void *to, const void *from, std::size_t count);
// 0 when equal, else -1 or 1 for the order of the first differing byte (unsigned).
int compareBytes(const void *a, const void *b, std::size_t count);
// Truncation towards zero.
long toLong(double value);

// Up to 64 descriptors; further ones are dropped.
struct KivoDescriptorSet {
  static constexpr int kCapacity = 64;
  int count = 0;
  int descriptors[kCapacity] = {};

  void add(int descriptor);
  void clear() { count = 0; }
  bool contains(int descriptor) const;
};
