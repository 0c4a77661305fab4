#include "kivo/generation/literal_escapes.h"

namespace {

// The escape and its codes lie outside what the settings can name (one byte each) and outside
// the letters Word's replace matches without regard to case. Each code is a symbol of what it
// stands for: nothing more, a unit separator, Word's line break and its paragraph mark.
constexpr const char *kEscape = "\u241B";

KivoString coded(const char *code) {
  KivoString text(kEscape);
  text += code;
  return text;
}

} // namespace

std::vector<LiteralEscape> literalEscapes(char separator, char softReturnAlias) {
  return {{KivoString(kEscape), coded("\u2400")},
          {KivoString(separator), coded("\u241F")},
          {KivoString(softReturnAlias), coded("\u240B")},
          {KivoString(kParagraphAlias), coded("\u240D")}};
}
