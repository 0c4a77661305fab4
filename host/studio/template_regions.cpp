#include "host/studio/template_regions.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace host::studio {

using host::word::Position;
using host::word::StoryKind;
using host::word::TextRange;
namespace wch = host::word::wch;

namespace {

bool isNameCharacter(char16_t c, bool first) {
  return c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
         (!first && c >= u'0' && c <= u'9');
}

// Whether a text is an object link, told a character at a time: the answer is known where the
// second colon or the first character that no link has there comes, mostly within the first
// twenty characters of a text of a hundred.
class LinkPrefix {
public:
  void feed(char16_t c) {
    if (decided_)
      return;
    if (isNameCharacter(c, length_ == 0)) {
      ++length_;
      return;
    }
    decided_ = true;
    if (c != u':' || length_ < (part_ == 0 ? 2u : 1u))
      return;
    if (++part_ == 2) {
      link_ = true;
      return;
    }
    decided_ = false;
    length_ = 0;
  }
  [[nodiscard]] bool decided() const { return decided_; }
  // Once the text has ended: a text that ends undecided is no link.
  [[nodiscard]] bool link() const { return link_; }

private:
  std::size_t length_ = 0;
  int part_ = 0;
  bool decided_ = false;
  bool link_ = false;
};

// Calls `visit` with the index of each comment that is no object link, in the order of their
// indexes. The texts are read from the comments story, which holds each comment's mark, its
// text and a paragraph mark in that order, a stretch at a time: a report has tens of thousands
// of comments, and a copy of all their texts at once cost more than the rest of a view.
template <class Visit> void forEachNonLink(const host::word::Document &document, Visit visit) {
  constexpr Position kStretch = 16384;
  const Position length = document.length(StoryKind::Comments);
  const std::size_t count = document.commentCount();
  std::size_t index = 0;
  LinkPrefix prefix;
  bool reading = false; // the text of comment `index`, not decided yet
  for (Position at = 0; at < length; at += kStretch) {
    const std::u16string stretch =
        document.rawText({at, std::min(at + kStretch, length)}, StoryKind::Comments);
    for (std::size_t i = 0; i < stretch.size(); ++i) {
      if (!reading) {
        i = stretch.find(wch::CommentMark, i);
        if (i == std::u16string::npos)
          break;
      }
      if (stretch[i] == wch::CommentMark) {
        if (reading)
          visit(index);
        if (++index > count)
          return;
        prefix = LinkPrefix();
        reading = true;
        continue;
      }
      prefix.feed(stretch[i]);
      if (prefix.decided()) {
        reading = false;
        if (!prefix.link())
          visit(index);
      }
    }
  }
  if (reading)
    visit(index);
}

} // namespace

bool isObjectLink(std::u16string_view text) {
  LinkPrefix prefix;
  for (std::size_t i = 0; i < text.size() && !prefix.decided(); ++i)
    prefix.feed(text[i]);
  return prefix.link();
}

PositionSteps regionDepthsIn(const host::word::Document &document, TextRange range) {
  // The regions' ends over the range, as changes of depth; one that begins before the range
  // counts from its start.
  std::vector<std::pair<Position, int>> changes;
  const auto region = [&](Position start, Position end) {
    if (end > start && end > range.start && start < range.end) {
      changes.emplace_back(std::max(start, range.start), 1);
      changes.emplace_back(end, -1);
    }
  };
  std::vector<std::pair<std::u16string, Position>> open;
  forEachNonLink(document, [&](std::size_t index) {
    const auto &comment = document.commentByIndex(index);
    const Position mark = document.commentMark(comment);
    const TextRange scope = document.commentScope(comment);
    region(scope.start, scope.end);
    const std::u16string &keyword = comment.initials;
    if (keyword.rfind(u"END", 0) != 0 || keyword.size() == 3) {
      open.emplace_back(keyword, mark);
      return;
    }
    const std::u16string opened = keyword.substr(3);
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
      if (it->first.rfind(opened, 0) == 0) {
        region(it->second, mark + 1);
        open.erase(std::next(it).base(), open.end());
        break;
      }
    }
  });
  std::sort(changes.begin(), changes.end());
  PositionSteps depths(0);
  int depth = 0;
  for (const auto &[at, change] : changes)
    depths.from(at, depth += change);
  return depths;
}

} // namespace host::studio
