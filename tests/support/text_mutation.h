// Small random edits of a text for the fuzz tests: one to `maximumEdits` characters replaced
// by, or inserted from, the alphabet, or removed.
#pragma once

#include <random>
#include <string>
#include <string_view>

namespace kivo_test {

inline std::string mutatedText(std::string text, std::string_view alphabet, int maximumEdits,
                               std::mt19937 &random) {
  std::uniform_int_distribution<int> edits(1, maximumEdits);
  for (int edit = edits(random); edit > 0 && !text.empty(); --edit) {
    std::uniform_int_distribution<std::size_t> at(0, text.size() - 1);
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    switch (random() % 3) {
    case 0:
      text[at(random)] = alphabet[letter(random)];
      break;
    case 1:
      text.insert(at(random), 1, alphabet[letter(random)]);
      break;
    default:
      text.erase(at(random), 1);
    }
  }
  return text;
}

} // namespace kivo_test
