#include "kivo/command/stored_form_text.h"

#include "kivo/foundation/charset/locale.h"

#include <stdexcept>

char StoredFormText::charAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= text_.size() - at_)
    throw std::out_of_range("StoredFormText::charAt");
  return text_[at_ + static_cast<std::size_t>(index)];
}

void StoredFormText::deleteFirst(int count) {
  if (count > 0)
    at_ += std::min(static_cast<std::size_t>(count), text_.size() - at_);
}

namespace {

// Where findChar would find the character: any byte in a single-byte code set; in a double-byte
// one only first bytes, and the walk ends at a zero byte as the character walk does.
std::size_t findField(std::string_view text, char character) {
  if (currentCodeSet() != 2)
    return text.find(character);
  const KivoLocale *locale = currentLocale();
  for (std::size_t at = 0; at < text.size() && text[at] != '\0';
       at += static_cast<std::size_t>(locale->charLength(static_cast<unsigned char>(text[at])))) {
    if (text[at] == character)
      return at;
  }
  return std::string_view::npos;
}

} // namespace

bool cutAtFirst(StoredFormText &text, KivoString &head, char character) {
  const std::string_view rest = text.rest();
  const std::size_t found = findField(rest, character);
  if (found == std::string_view::npos) {
    head = KivoString(rest);
    text.deleteFirst(text.length());
    return false;
  }
  head = KivoString(rest.substr(0, found));
  text.deleteFirst(static_cast<int>(found + 1));
  return true;
}
