// Random texts for the fuzz tests: up to maxLength bytes drawn from an alphabet.
#pragma once

#include <random>
#include <string>

namespace kivo_fuzz {

inline std::string randomText(std::mt19937 &random, const std::string &alphabet, int maxLength) {
  std::uniform_int_distribution<int> length(0, maxLength);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string text;
  for (int i = length(random); i > 0; --i)
    text += alphabet[pick(random)];
  return text;
}

} // namespace kivo_fuzz
