/*
 * Sorts the comments' start and end markers into two index lists and walks each with its own
 * cursor. The front marker of each list and the nearest position of both are cached, so a query
 * where no marker lies costs one comparison. Queries must come in growing position, and at one
 * position in the order 0, 1, 2, because a cursor never moves back.
 */
#include "host/word/docx/comment_markers.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace host::word::docx {

CommentMarkers::CommentMarkers(const std::vector<Fragment::CommentAnchor> &anchors)
    : anchors_(anchors) {
  // Sorted by keys worked out once each: a comparison that looked up two saved scopes cost the
  // save a tenth of a report's generation.
  struct Key {
    Position at;
    int order;
    std::uint32_t comment;
  };
  std::vector<Key> keys(anchors.size());
  for (const bool end : {false, true}) {
    for (std::uint32_t i = 0; i < anchors.size(); ++i) {
      const Marker found = marker(i, end);
      keys[i] = {found.at, found.order, i};
    }
    std::sort(keys.begin(), keys.end(), [](const Key &x, const Key &y) {
      // The comment index breaks ties, which std::sort would otherwise leave in no fixed order.
      return std::tie(x.at, x.order, x.comment) < std::tie(y.at, y.order, y.comment);
    });
    std::vector<std::uint32_t> &order = end ? ends_ : starts_;
    order.reserve(keys.size());
    for (const Key &key : keys)
      order.push_back(key.comment);
  }
  refresh(false);
  refresh(true);
  nextAt_ = nextAt();
}

// Each comment's mark is one character and the marks come in order: the characters from the
// scope to this comment's mark are all comment marks when as many marks lie there.
TextRange CommentMarkers::savedScope(std::size_t i) const {
  const Fragment::CommentAnchor &anchor = anchors_[i];
  const TextRange scope = anchor.scope;
  if (scope.start != scope.end || scope.start > anchor.mark)
    return scope;
  const auto mine = anchors_.begin() + static_cast<std::ptrdiff_t>(i);
  // The binary search relies on the anchors being sorted by mark. With marks at 5, 6 and 7 and the
  // third scope empty at 5, two marks precede its own and 7 - 5 is 2, so the scope moves to 7.
  // With marks at 5 and 7 only, 1 differs from 2 and it stays at 5.
  const auto first = std::lower_bound(
      anchors_.begin(), mine, scope.start,
      [](const Fragment::CommentAnchor &other, Position at) { return other.mark < at; });
  return mine - first == anchor.mark - scope.start ? TextRange{anchor.mark, anchor.mark} : scope;
}

CommentMarkers::Marker CommentMarkers::marker(std::uint32_t comment, bool end) const {
  const TextRange scope = savedScope(comment);
  if (!end)
    return {scope.start, 1, false, comment};
  // Order 2 puts an empty range's end after its own start, which has order 1 at the same position.
  return {scope.end, scope.start == scope.end ? 2 : 0, true, comment};
}

void CommentMarkers::refresh(bool end) {
  const std::vector<std::uint32_t> &order = end ? ends_ : starts_;
  const std::size_t cursor = end ? nextEnd_ : nextStart_;
  // Past the last marker the cached front goes stale; front() checks the cursor before using it.
  if (cursor < order.size())
    fronts_[end] = marker(order[cursor], end);
}

void CommentMarkers::advance(bool end) {
  ++(end ? nextEnd_ : nextStart_);
  refresh(end);
}

bool CommentMarkers::front(bool end, Marker &found) const {
  if ((end ? nextEnd_ : nextStart_) == (end ? ends_ : starts_).size())
    return false;
  found = fronts_[end];
  return true;
}

Position CommentMarkers::nextAt() const {
  Position next = std::numeric_limits<Position>::max();
  for (const bool end : {false, true})
    if (Marker found; front(end, found))
      next = std::min(next, found.at);
  return next;
}

bool CommentMarkers::anyAt(Position at) {
  if (at < nextAt_)
    return false;
  bool any = false;
  for (const bool end : {false, true}) {
    Marker found;
    // Markers passed over here are gone for good: a later take() cannot return them.
    while (front(end, found) && found.at < at)
      advance(end);
    any = (front(end, found) && found.at == at) || any;
  }
  nextAt_ = nextAt();
  return any;
}

bool CommentMarkers::take(Position at, int order, Marker &marker) {
  // Orders 0 and 2 share the list of ends. Nothing is skipped here, so a marker left behind at an
  // earlier position blocks its list until anyAt() passes it.
  const bool end = order != 1;
  if (!front(end, marker) || marker.at != at || marker.order != order)
    return false;
  advance(end);
  nextAt_ = nextAt();
  return true;
}

} // namespace host::word::docx
