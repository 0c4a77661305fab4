#include "host/word/docx/comment_markers.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace host::word::docx {

CommentMarkers::CommentMarkers(const std::vector<Fragment::CommentAnchor> &anchors)
    : anchors_(anchors), starts_(anchors.size()) {
  std::iota(starts_.begin(), starts_.end(), std::uint32_t{0});
  ends_ = starts_;
  const auto before = [this](bool end) {
    return [this, end](std::uint32_t a, std::uint32_t b) {
      const Marker x = marker(a, end);
      const Marker y = marker(b, end);
      return std::tie(x.at, x.order, a) < std::tie(y.at, y.order, b);
    };
  };
  std::sort(starts_.begin(), starts_.end(), before(false));
  std::sort(ends_.begin(), ends_.end(), before(true));
}

// Each comment's mark is one character and the marks come in order: the characters from the
// scope to this comment's mark are all comment marks when as many marks lie there.
TextRange CommentMarkers::savedScope(std::size_t i) const {
  const Fragment::CommentAnchor &anchor = anchors_[i];
  const TextRange scope = anchor.scope;
  if (scope.start != scope.end || scope.start > anchor.mark)
    return scope;
  const auto mine = anchors_.begin() + static_cast<std::ptrdiff_t>(i);
  const auto first = std::lower_bound(
      anchors_.begin(), mine, scope.start,
      [](const Fragment::CommentAnchor &other, Position at) { return other.mark < at; });
  return mine - first == anchor.mark - scope.start ? TextRange{anchor.mark, anchor.mark} : scope;
}

CommentMarkers::Marker CommentMarkers::marker(std::uint32_t comment, bool end) const {
  const TextRange scope = savedScope(comment);
  if (!end)
    return {scope.start, 1, false, comment};
  return {scope.end, scope.start == scope.end ? 2 : 0, true, comment};
}

bool CommentMarkers::next(const std::vector<std::uint32_t> &order, std::size_t &cursor, bool end,
                          Marker &found) const {
  if (cursor == order.size())
    return false;
  found = marker(order[cursor], end);
  return true;
}

bool CommentMarkers::anyAt(Position at) {
  Marker found;
  while (next(starts_, nextStart_, false, found) && found.at < at)
    ++nextStart_;
  const bool start = next(starts_, nextStart_, false, found) && found.at == at;
  while (next(ends_, nextEnd_, true, found) && found.at < at)
    ++nextEnd_;
  return start || (next(ends_, nextEnd_, true, found) && found.at == at);
}

bool CommentMarkers::take(Position at, int order, Marker &marker) {
  const bool end = order != 1;
  std::size_t &cursor = end ? nextEnd_ : nextStart_;
  if (!next(end ? ends_ : starts_, cursor, end, marker) || marker.at != at || marker.order != order)
    return false;
  ++cursor;
  return true;
}

} // namespace host::word::docx
