// Random texts for the fuzz tests: up to maxLength bytes drawn from an alphabet, and seeds
// mutated by a few edits.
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

// The text with one to three random edits: a byte replaced, inserted or erased, or the rest cut.
inline std::string mutateText(std::mt19937 &random, std::string text, const std::string &alphabet) {
  std::uniform_int_distribution<int> kind(0, 3);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int round = 1 + static_cast<int>(random() % 3); round > 0; --round) {
    const std::size_t at = random() % (text.size() + 1);
    switch (kind(random)) {
    case 0:
      if (at < text.size())
        text[at] = alphabet[pick(random)];
      break;
    case 1:
      text.insert(at, 1, alphabet[pick(random)]);
      break;
    case 2:
      if (at < text.size())
        text.erase(at, 1);
      break;
    default:
      text.resize(at);
    }
  }
  return text;
}

} // namespace kivo_fuzz
