/*
 * Takes the inside of a text only when it has at least three characters and the delimiter at both
 * ends, so "%%" gives the empty text.
 */
#include "kivo/domain/ext/domain_extension_text.h"

namespace {

KivoString stripDelimiters(const KivoString &text, char delimiter) {
  const std::string &s = text.str();
  if (s.size() < 3 || s.front() != delimiter || s.back() != delimiter)
    return KivoString();
  return KivoString(s.substr(1, s.size() - 2));
}

} // namespace

KivoString stripVariable(const KivoString &text) { return stripDelimiters(text, '%'); }

KivoString stripString(const KivoString &text) { return stripDelimiters(text, '"'); }
