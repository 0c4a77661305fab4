/*
 * Serves characters and styles by position, either from a fragment held whole or from a reader
 * called for one stretch at a time; at and styleAt share the stretch that hold loads, while text
 * leaves it alone.
 */
#include "host/word/docx/story_text_view.h"

#include <algorithm>

namespace host::word::docx {

StoryTextView::StoryTextView(const Fragment &fragment)
    : fragment_(&fragment), length_(fragment.length()), text_(fragment.text),
      runs_(&fragment.runs) {}

StoryTextView::StoryTextView(Position length, StoryTextRead read)
    : read_(std::move(read)), length_(length), runs_(&readRuns_) {}

void StoryTextView::hold(Position position) {
  if (fragment_ ||
      (position >= start_ && position < start_ + static_cast<Position>(text_.size())))
    return;
  start_ = position;
  // The stretch begins at the position asked for, so a step back before it reads again.
  read_(start_, std::min(length_, start_ + kStretch), readText_, readRuns_);
  text_ = readText_;
  // A view moved before its first read still points at the runs of its source.
  runs_ = &readRuns_;
  run_ = 0;
  runStart_ = 0;
}

char16_t StoryTextView::at(Position position) {
  hold(position);
  return text_[static_cast<std::size_t>(position - start_)];
}

// Past the runs, the last one's style holds: a fragment's runs may fall short of its text.
RunStyle StoryTextView::styleAt(Position position) {
  hold(position);
  const std::vector<StyledRun> &runs = *runs_;
  if (runs.empty())
    return {};
  const Position offset = position - start_;
  // The run search only goes forward, so an earlier offset restarts it.
  if (offset < runStart_) {
    run_ = 0;
    runStart_ = 0;
  }
  // With runs of 3 and 2, offset 3 moves to the second, starting at 3.
  while (run_ + 1 < runs.size() && offset >= runStart_ + runs[run_].length)
    runStart_ += runs[run_++].length;
  return runs[run_].style;
}

std::u16string StoryTextView::text(Position start, Position end) const {
  if (fragment_)
    return fragment_->text.substr(static_cast<std::size_t>(start),
                                  static_cast<std::size_t>(end - start));
  std::u16string text;
  std::vector<StyledRun> runs;
  read_(start, end, text, runs);
  return text;
}

} // namespace host::word::docx
