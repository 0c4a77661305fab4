// Paragraphs a person added between the paragraph regions of a document generated in place: they
// stand outside every record's region, so a kept region's copy carries them on after it; only a
// region that goes would take them with it.
#include "kivo/generation/generator.h"

#include "kivo/generation/marker_search.h"
#include "kivo/generation/table_rows.h"

#include <string>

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
  // Only words make it the person's: blanks, paragraph ends and comment marks are none.
  if (to <= from || rangeWords(from, to).empty()) {
    return {0, 0};
  }
  return {from, to};
}
