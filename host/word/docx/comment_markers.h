// The range markers of a story's comments in the order a writer meets them: by position, and at
// one position the ends of ranges, then the starts, then the ends of empty ranges, each kind in
// the comments' order. Held as the comments' indices in start order and in end order, four bytes
// a marker, which a report with a comment per record writes by the hundred thousand.
#pragma once

#include "host/word/model/fragment.h"

#include <cstdint>
#include <vector>

namespace host::word::docx {

class CommentMarkers {
public:
  // `anchors` in mark order, as a story's copy gives them; they must outlive this.
  explicit CommentMarkers(const std::vector<Fragment::CommentAnchor> &anchors);

  struct Marker {
    Position at = 0;
    // At one position: 0 the end of a range, 1 a start, 2 the end of an empty range.
    int order = 0;
    bool end = false;
    std::uint32_t comment = 0;
  };
  // The next marker not yet taken at `at` and `order`, taken; none when the next one is later.
  // Positions and orders asked for only grow.
  bool take(Position at, int order, Marker &marker);
  // Whether a marker not yet taken is at `at`; those before it are passed over.
  bool anyAt(Position at);

private:
  // The scope written for comment `i`. An empty scope stays put while marks are inserted before
  // its own; written there it would anchor the comment ahead of those marks, and readers order
  // comments by anchor. Only other comment marks are stepped over: the scope stays where any
  // other character separates it.
  TextRange savedScope(std::size_t i) const;
  Marker marker(std::uint32_t comment, bool end) const;
  // The first marker not yet taken among the starts or the ends, worked out once as its cursor
  // moves: a writer asks for it at every position.
  void refresh(bool end);
  void advance(bool end);
  bool front(bool end, Marker &marker) const;
  // The position of the first marker not yet taken, starts and ends together.
  Position nextAt() const;

  const std::vector<Fragment::CommentAnchor> &anchors_;
  std::vector<std::uint32_t> starts_;
  std::vector<std::uint32_t> ends_;
  std::size_t nextStart_ = 0;
  std::size_t nextEnd_ = 0;
  Marker fronts_[2];
  // nextAt(), kept as the cursors move: a writer asks at every character, and few have a marker.
  Position nextAt_ = 0;
};

} // namespace host::word::docx
