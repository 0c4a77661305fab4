/*
 * Builds and strips the control-byte markup of output lines, and measures text in UTF-16 units.
 */
#include "kivo/generation/output_markup.h"

#include "kivo/foundation/com_text.h"
#include "kivo/foundation/text_escaping.h"

#include <algorithm>

KivoString markedSign(char sign) {
  KivoString text(kMarkupSign);
  text += sign;
  text += kMarkupSign;
  return text;
}

KivoString cleanOutputText(const KivoString &text) {
  // Decoding comes before the deletion, so that a markup byte produced by an escape is removed
  // too.
  std::string cleaned = text.find("x5C") >= 0 ? unescape(text).str() : text.str();
  std::erase_if(cleaned, [](char byte) {
    return byte == kMarkupSign || byte == kMarkupStatusOpen || byte == kMarkupStatusClose;
  });
  return KivoString(std::move(cleaned));
}

int wordCharacterCount(const KivoString &text) {
  return static_cast<int>(utf16FromCodePage(text.str()).size());
}
