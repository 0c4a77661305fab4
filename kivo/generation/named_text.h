// A text as a refusal names it: cut, at a character's start, where it would fill the line.
#pragma once

#include <cstddef>
#include <string>

[[nodiscard]] inline std::string cutForNaming(std::string text, std::size_t length) {
  if (text.size() <= length) {
    return text;
  }
  std::size_t at = length;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
    --at;
  }
  return text.substr(0, at) + "...";
}
