// Writing a LINK's region in the report's second pass: its markers, the template's text up to
// its end or the next region, and the paragraph mark that closes a new object's region.
#include "kivo/generation/generator.h"

#include "kivo/generation/generation_status_codes.h"
#include "kivo/word/automation/fonts_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/selection_helpers.h"

#include <utility>

// Writes the region whose start marker is current and, on success, leaves the list just after its
// end marker. A flag of 0 means the region of a new object, any other value a kept one. The
// bindings pushed on the way are counted and popped again on each way out, so the context is as
// the caller left it.
bool KivoGeneratorCore::writeLinkRegion(int position, int length, int flag, KivoMarker *master) {
  KivoMarker *start = &markers_->current();
  int bindings = 0;
  bool masterInside = false;
  int nestedLevel = 0;
  const bool tableRow = master != nullptr && isTableRowRegion(master);
  // Set aside so that a row ended inside this region is not taken for the outer region's; it is
  // put back once the rest of this region is written.
  const bool outerRowEnded = std::exchange(reportRows_.endedByLevel, false);
  const bool filled =
      filledCopyMayServe(flag, master) && writeFilledRegion(position + length, tableRow);
  if (!filled) {
    markers_->next();
    // The end marker compares equal to its start, which is how the walk finds it, so the list has
    // to be moved off the start first. The loop itself never advances: writeMarker has to do that.
    while (!markers_->current().isEmpty() && markers_->current() != *start) {
      if (isCancelled()) {
        context_.popBindings(bindings);
        return false;
      }
      KivoMarker *m = &markers_->current();
      // The level of the first MASTER met is the one that counts; addParagraphAfterRegion needs it
      // to treat the closing mark.
      if (m->isMaster() && !masterInside) {
        masterInside = true;
        nestedLevel = m->getRecursionLevel();
      }
      if (!writeMarker(bindings) || !status_.isOk()) {
        context_.popBindings(bindings);
        return false;
      }
    }
  }
  KivoMarker *end = &markers_->current();
  // With position 100 and length 20 this is 120 for a new region and 121 for a kept one. When the
  // template has already been copied up to 120, a new region has nothing left, while a kept one
  // still goes on to look at the text after its end.
  const int regionEnd = position + length + (flag != 0 ? 1 : 0);
  int copiedLength = 0;
  if (regionEnd > generationStart_) {
    if (tableRow) {
      // A kept region's row goes up to its last cell's mark: what a person typed after the END
      // in that cell is the row's too.
      copyRowRegionRest(flag != 0 && !end->isEmpty() ? cellMarkOf(end->getPosition())
                                                     : position + length);
    } else if (flag == 0) {
      copiedLength = position + length - generationStart_;
      copyTemplate(generationStart_, position + length, 0);
      generationStart_ = position + length;
    } else if (!end->isEmpty()) {
      if (!copyUpToFollowingRegion(end)) {
        context_.popBindings(bindings);
        return false;
      }
    }
  }
  if (flag == 0 && !tableRow && options_.paraMarkerAfterRepeat) {
    addParagraphAfterRegion(position + length, masterInside, nestedLevel, copiedLength);
  }
  if (flag == 0 && tableRow && interactive_ != 0) {
    endNewObjectRow(filled);
  }
  reportRows_.endedByLevel = outerRowEnded;
  context_.popBindings(bindings);
  // The list ran out before the end marker was found, so there is no place to go on from.
  if (end->isEmpty()) {
    fail(kStructureErrorCode, kMsgLinkRegionBroken, start->getPosition());
    return false;
  }
  // The copying above may have moved the list, so it is set to the end marker again before
  // stepping past it.
  markers_->setCurrent(end);
  markers_->next();
  if (flag != 0) {
    pendingHide1_ = 0;
  }
  return true;
}

// Jumps from the start to the end of each LINK that has neither the mark nor a mode flag set, and
// returns the first marker that is no such LINK: after END, new LINK, END, REPEAT that is the
// REPEAT. The result is null when a LINK has no end. The list is left moved, so the caller has to
// set it back.
KivoMarker *KivoGeneratorCore::markerAfterNewRegions(KivoMarker *end) {
  markers_->setCurrent(end);
  KivoMarker *reached = &markers_->next();
  while (reached->isLink() && !reached->getMarked() && !reached->getModeFlag0() &&
         !reached->getModeFlag1()) {
    KivoMarker *newEnd = findEndPartner(reached);
    if (newEnd == nullptr) {
      return nullptr;
    }
    markers_->setCurrent(newEnd);
    reached = &markers_->next();
  }
  return reached;
}

bool KivoGeneratorCore::copyUpToFollowingRegion(KivoMarker *end) {
  // A kept region (or a top-level LINK) ends where the next region or the REPEAT begins; the
  // new regions between are written by their MASTER from the REPEAT's own text.
  KivoMarker *reached = markerAfterNewRegions(end);
  if (reached == nullptr) {
    markers_->setCurrent(end);
    return false;
  }
  // Before any other marker nothing is copied and generationStart_ stays where it is.
  if (reached->isLink() || reached->isRepeat()) {
    copyTemplate(generationStart_, reached->getPosition(), 0);
    generationStart_ = reached->getPosition();
  }
  markers_->setCurrent(end);
  return true;
}

void KivoGeneratorCore::addParagraphAfterRegion(int regionEnd, bool masterInside, int nestedLevel,
                                                int copiedLength) {
  if (!ensureReport()) {
    return;
  }
  KivoStatus status;
  // The mark that ends the template paragraph holding the region's end.
  setCursor(status, regionEnd);
  // Going one paragraph down and then extending one character to the left selects the last
  // character of the paragraph, which is its mark.
  moveDownParagraphs(1, 0);
  moveLeftChars(1, 1);
  const int markStart = static_cast<int>(getSelectionStart());
  const int markEnd = static_cast<int>(getSelectionEnd());
  // A table cell ends in a cell mark, which cannot serve as a paragraph mark, so a plain paragraph
  // is typed instead.
  const bool wholeCell = markEnd > markStart && documentChars(markStart, markEnd).str() == "\a";
  if (markEnd > markStart && !wholeCell) {
    int at = markStart;
    if (!isParagraphMarkAt(at)) {
      ++at;
    }
    selectRange(status, at, at + 1);
    // Word keeps a paragraph's formatting in its mark, so copying the mark brings the template's
    // formatting along, which typing would not.
    copySelectionToClipboard();
    steps_->activateReport(status);
    pasteClipboard();
  } else {
    steps_->activateReport(status);
    typeParagraph();
  }
  // The cursor stands just behind the new mark: with e at 50 the mark is at 49.
  const int e = static_cast<int>(getSelectionStart());
  const int mark = e - 1;
  if (!masterInside) {
    // A mark directly after another one would show as an empty line, so it is hidden; otherwise it
    // closes real text and must be visible.
    if (isParagraphMarkAt(mark - 1)) {
      hideAndUnnumber(mark);
    } else {
      selectRange(status, mark, mark + 1);
      unhideSelectionText(status);
    }
  } else {
    // Finds where the text copied after the nested regions begins: with e at 50 and 6 characters
    // copied, these fill 43 to 48 and first is 43. Without copied text it is the new mark itself.
    const int first = copiedLength > 0 ? e - 1 - copiedLength : mark;
    if (isParagraphMarkAt(first)) {
      if (nestedLevel == 0) {
        hideAndUnnumber(first);
      } else {
        const int paragraphStart = paragraphStartBefore(mark);
        const bool alone = paragraphStart == mark;
        // In a nested MASTER the mark is hidden just when its paragraph shows nothing else, being
        // empty or hidden up to the mark; visible text keeps its mark.
        if (alone || restIsHidden(paragraphStart + 1, mark)) {
          selectRange(status, mark, mark + 1);
          hideSelectionText(status);
        }
        if (alone) {
          removeListNumbers();
        }
      }
    }
  }
  // Later output goes on behind the new mark, and the template must be active again because the
  // positions used for copying are positions in it.
  setCursor(status, e);
  steps_->activateTemplate();
}
