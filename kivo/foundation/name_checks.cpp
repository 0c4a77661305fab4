/*
 * Searches a text for listed characters and cuts a text in two; both name checks are containsAnyOf
 * with a fixed list.
 */
#include "kivo/foundation/name_checks.h"

bool containsAnyOf(const KivoString &text, const KivoString &characters) {
  return text.str().find_first_of(characters.str()) != std::string::npos;
}

bool isValidFileName(const KivoString &text) { return !containsAnyOf(text, "\\/:*?\"<>|"); }

// The slash stays allowed: it is this platform's separator.
bool isValidPathName(const KivoString &text) { return !containsAnyOf(text, "*?\"<>|"); }

KivoString splitAt(KivoString &text, char character) {
  std::size_t at = text.str().find(character);
  if (at == std::string::npos)
    return KivoString();
  // The head is copied before the text is overwritten: "a|b|c" split at '|' gives "a" and leaves
  // "b|c".
  KivoString head(std::string_view(text).substr(0, at));
  text = KivoString(std::string_view(text).substr(at + 1));
  return head;
}
