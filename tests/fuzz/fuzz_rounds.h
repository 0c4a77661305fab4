// The number of rounds a fuzz test runs: its own default, or KIVO_FUZZ_ROUNDS when set, so that
// a run by hand can go longer than CI's.
#pragma once

#include <cstdlib>

namespace kivo_fuzz {

inline int rounds(int fallback) {
  const char *text = std::getenv("KIVO_FUZZ_ROUNDS");
  const int value = text ? std::atoi(text) : 0;
  return value > 0 ? value : fallback;
}

} // namespace kivo_fuzz
