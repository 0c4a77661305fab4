/*
 * Classifies marker texts: markerTextLetter finds the command letter, trying the stored letters
 * before the domain lookup, and markerTypeOfLetter groups letters into types.
 */
#include "kivo/word/services/marker_text.h"

#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/word/services/marker_keywords.h"

#include <string_view>

bool isDomainName(const KivoString &text) {
  std::string_view name = text.str();
  name = name.substr(0, name.find(':'));
  KivoStatus status;
  // The domain is built only for its status. "Sales:x" looks up "Sales"; without a ':' find gives
  // npos and substr keeps the whole text.
  KivoDomain domain(KivoString(name), status);
  return status.isOk();
}

char markerTextLetter(const KivoString &text) {
  constexpr std::string_view kCommandLetters = "CFMNQRSX";
  const std::string &chars = text.str();
  // The letter comes first: a domain named by one such letter reads as that command.
  if (chars.size() >= 2 && chars[1] == ':' &&
      kCommandLetters.find(chars[0]) != std::string_view::npos) {
    return chars[0];
  }
  return isDomainName(text) ? 'L' : 0;
}

int markerTypeOfLetter(char letter) {
  switch (letter) {
  case 'C':
  case 'N':
    return kMarkerOpen;
  case 'F':
  case 'X':
    return kMarkerDisplay;
  case 'Q':
  case 'R':
    return kMarkerRepeat;
  case 'M':
    return kMarkerMaster;
  case 'S':
    return kMarkerLimit;
  // 'L' ends here too, so a LINK has no type of its own.
  default:
    return kMarkerUnknown;
  }
}
