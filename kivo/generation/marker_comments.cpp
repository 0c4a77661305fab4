/*
 * Maps the markers of a list to their comments in Word, so that a marker without a position can
 * still be placed and told from an END. The map is built at the first lookup and serves both
 * queries; a Word call that fails yields a default instead of an error.
 */
#include "kivo/generation/marker_comments.h"

#include "kivo/word/automation/automation_support.h"

#include <string_view>

using namespace kivo_automation;

namespace {

const KivoMarker *firstOf(const KivoMarker &marker) {
  const KivoMarker *first = &marker;
  while (first->preceding() && !first->preceding()->isEmpty())
    first = first->preceding();
  return first;
}

} // namespace

ComPtr<Comment> KivoMarkerComments::commentOf(const KivoMarker &marker) {
  if (!comments_ || marker.isEmpty())
    return {};
  // The keys are marker addresses, so later calls need markers of the same, still living list.
  if (!indexes_) {
    indexes_.emplace();
    const KivoMarker *next = firstOf(marker);
    const LONG count = guardedCount(comments_);
    for (LONG index = 1; index <= count && next && !next->isEmpty(); ++index) {
      const KivoString text = guarded(
          [&] {
            return fromWord(
                wordGet(wordGet(wordGet(comments_, &Comments::Item, index), &Comment::get_Range),
                        &Range::get_Text));
          },
          KivoString());
      // A comment that does not match is passed over while the marker waits: comments "A", "note",
      // "B" against markers A, B give indexes 1 and 3. A marker that finds no match leaves itself
      // and those after it out of the map.
      if (std::string_view(text.c_str()) == std::string_view(next->getText())) {
        indexes_->emplace(next, index);
        next = next->following();
      }
    }
  }
  const auto found = indexes_->find(&marker);
  if (found == indexes_->end())
    return {};
  return guarded([&] { return wordGet(comments_, &Comments::Item, found->second); },
                 ComPtr<Comment>());
}

bool KivoMarkerComments::isEnd(const KivoMarker &marker) {
  const ComPtr<Comment> comment = commentOf(marker);
  if (!comment)
    return true;
  return guarded([&] { return wordGet(comment, &Comment::get_Initial).starts_with(u"END"); }, true);
}

int KivoMarkerComments::positionOf(const KivoMarker &marker) {
  if (marker.getPosition() >= 0)
    return marker.getPosition();
  const ComPtr<Comment> comment = commentOf(marker);
  if (!comment)
    return -1;
  return guarded(
      [&] {
        return static_cast<int>(
            wordGet(wordGet(comment, &Comment::get_Reference), &Range::get_Start));
      },
      -1);
}
