// The number of rounds a fuzz test runs: its own default, or KIVO_FUZZ_ROUNDS when set, so that
// a run by hand can go longer than CI's. Its random source starts from its own fixed seed, or,
// with KIVO_FUZZ_SEED set, from one mixed of that value and its own, so that a longer run
// explores inputs no earlier run saw; the same value gives the same inputs again.
// KIVO_FUZZ_SEED=random takes a new value, printed so that a failure can be run again.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace kivo_fuzz {

inline int rounds(int fallback) {
  const char *text = std::getenv("KIVO_FUZZ_ROUNDS");
  const int value = text ? std::atoi(text) : 0;
  return value > 0 ? value : fallback;
}

// The value of KIVO_FUZZ_SEED, read once; 0 when it is unset.
inline std::uint64_t chosenSeed() {
  static const std::uint64_t chosen = [] {
    const char *text = std::getenv("KIVO_FUZZ_SEED");
    if (text == nullptr || *text == '\0')
      return std::uint64_t{0};
    if (std::string(text) != "random")
      return static_cast<std::uint64_t>(std::strtoull(text, nullptr, 0));
    std::random_device device;
    const std::uint64_t value = (std::uint64_t{device()} << 32) | device();
    // Past any redirection of std::cerr a test makes to silence what it reads.
    std::fprintf(stderr, "KIVO_FUZZ_SEED=%llu\n", static_cast<unsigned long long>(value));
    return value;
  }();
  return chosen;
}

inline std::uint32_t seed(std::uint32_t fallback) {
  const std::uint64_t chosen = chosenSeed();
  if (chosen == 0)
    return fallback;
  // splitmix64 of the two, so that near values give unrelated streams.
  std::uint64_t mixed = chosen + 0x9E3779B97F4A7C15ULL * (std::uint64_t{fallback} + 1);
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
  return static_cast<std::uint32_t>(mixed ^ (mixed >> 31));
}

} // namespace kivo_fuzz
