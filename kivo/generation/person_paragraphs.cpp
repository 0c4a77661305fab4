// Paragraphs a person added between the paragraph regions of a document generated in place: they
// stand outside every record's region, so a kept region's copy carries them on after it; only a
// region that goes would take them with it.
#include "kivo/generation/generator.h"

#include "kivo/generation/marker_search.h"
#include "kivo/word/capi/word_api_selection.h"

#include <string>

namespace {

// Whether the template range holds a character a person sees as a word's: not a blank, a
// paragraph's or cell's end, or a comment's mark.
bool holdsWords(int start, int end) {
  const std::string raw = wordGetRawText(start, end).str();
  for (const char c : raw) {
    if (static_cast<unsigned char>(c) > ' ') {
      return true;
    }
  }
  return false;
}

} // namespace

std::pair<int, int> KivoGeneratorCore::paragraphsAddedAfter(KivoMarker *region) {
  KivoMarker *end = findEndPartner(region);
  if (end == nullptr || end->getPosition() < 0) {
    return {0, 0};
  }
  // Regions follow each other mark to mark, and the REPEAT's own region the last of them: what
  // stands between is no region's.
  KivoMarker *const cursor = &markers_->current();
  KivoMarker *after = markerAfterNewRegions(end);
  markers_->setCurrent(cursor);
  if (after == nullptr || after->isEmpty() || !(after->isLink() || after->isRepeat()) ||
      after->getPosition() < 0) {
    return {0, 0};
  }
  const int from = end->getPosition() + 1;
  const int to = after->getPosition();
  if (to <= from || !holdsWords(from, to)) {
    return {0, 0};
  }
  return {from, to};
}
