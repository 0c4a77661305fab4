// Random texts for the fuzz tests: up to maxLength bytes drawn from an alphabet, and seeds
// mutated by a few edits of single bytes or of whole pieces.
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

// Up to maxEdits random edits of a well-formed text: pieces inserted, bytes erased or overwritten.
template <std::size_t N>
std::string mutateWithPieces(std::mt19937 &random, std::string text, const std::string (&pieces)[N],
                             int maxEdits) {
  std::uniform_int_distribution<int> edits(1, maxEdits);
  for (int i = edits(random); i > 0; --i) {
    std::uniform_int_distribution<std::size_t> at(0, text.size());
    std::size_t where = at(random);
    switch (random() % 3) {
    case 0:
      text.insert(where, pieces[random() % N]);
      break;
    case 1:
      if (where < text.size())
        text.erase(where, 1 + random() % 4);
      break;
    default:
      if (where < text.size())
        text[where] = static_cast<char>(random() % 256);
    }
  }
  return text;
}

} // namespace kivo_fuzz
