/*
 * Moves a marker list's cursor to the partner of a marker or to the MASTER around a REPEAT, and
 * derives names and texts from command texts. A result of 1 leaves the cursor on the marker found,
 * so callers read it through current(). A partner search that fails puts the cursor back where it
 * began.
 */
#include "kivo/generation/marker_search.h"

#include "kivo/word/services/table_info_text.h"

#include <cstring>

namespace {

int findPartner(KivoMarkerList &markers, bool forward) {
  KivoMarker *start = &markers.current();
  if (start->isEmpty()) {
    return 0;
  }
  const KivoMarker wanted = *start;
  for (KivoMarker *reached = forward ? &markers.next(1) : &markers.previous(); !reached->isEmpty();
       reached = forward ? &markers.next(1) : &markers.previous()) {
    if (*reached == wanted) {
      return 1;
    }
  }
  markers.setCurrent(start);
  return 0;
}

} // namespace

int findPartnerForward(KivoMarkerList &markers) { return findPartner(markers, true); }

int findPartnerBackward(KivoMarkerList &markers) { return findPartner(markers, false); }

int findEnclosingMaster(KivoMarkerList &markers) {
  KivoMarker *repeat = &markers.current();
  if (repeat->isEmpty()) {
    return 0;
  }
  const std::string repeatText = repeat->getText();
  const std::string wanted = repeatText.size() > 1 ? repeatText.substr(1) : std::string();
  for (KivoMarker *reached = &markers.previous(); !reached->isEmpty();
       reached = &markers.previous()) {
    // The comparison covers just the length of the REPEAT's text, so a MASTER with a tail after it
    // still matches.
    if (reached->isMaster() &&
        std::strncmp(reached->getText() + 1, wanted.c_str(), wanted.size()) == 0) {
      return 1;
    }
    // The partner search is called for its effect too: it moves the cursor to the other end of a
    // LINK pair, so the walk steps over the pair. Another kind of marker ends the search with the
    // cursor left there, which is why renameMaster restores it itself.
    if (!(reached->isLink() && findPartnerBackward(markers))) {
      return 0;
    }
  }
  markers.setCurrent(repeat);
  return 0;
}

KivoString repeatTextOfMaster(const KivoString &masterText) {
  KivoString text = masterText;
  if (text.isEmpty()) {
    return text;
  }
  text.charAt(0) = 'R';
  return textBeforeTableInfo(text);
}

KivoString commandNameOf(const KivoString &commandText) {
  const std::string &text = commandText.str();
  if (text.size() < 2) {
    return KivoString();
  }
  // The name starts after the command letter and its separator: "R:a:b" has its next colon at 3
  // and gives "a".
  const std::size_t end = text.find(':', 2);
  return KivoString(text.substr(2, end == std::string::npos ? std::string::npos : end - 2).c_str());
}
