#include "kivo/word/services/typeable_text.h"

#include <string_view>

namespace {

// Bytes below the printable range never occur inside a multi-byte character, in UTF-8 or in
// the double-byte code pages, so each stands for its own character.
constexpr std::string_view kObjectCharacters("\x01\x02\x05\x07\x08\x13\x14\x15");

} // namespace

KivoString typeableText(const KivoString &text, bool *replaced) {
  const bool found = text.str().find_first_of(kObjectCharacters) != std::string::npos;
  if (replaced != nullptr) {
    *replaced = found;
  }
  if (!found) {
    return text;
  }
  std::string typed = text.str();
  for (char &c : typed) {
    if (kObjectCharacters.find(c) != std::string_view::npos) {
      c = ' ';
    }
  }
  return KivoString(typed);
}
