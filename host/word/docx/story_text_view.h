// The characters of a story and their runs as a walk through it reads them: a fragment's own, or
// a story that stays where it lies, read a stretch at a time, so that a writer of the whole
// story never holds a copy of its text.
#pragma once

#include "host/word/model/fragment.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host::word::docx {

// Puts the characters of [start, end) and the runs that cover them into `text` and `runs`.
using StoryTextRead = std::function<void(Position start, Position end, std::u16string &text,
                                         std::vector<StyledRun> &runs)>;

class StoryTextView {
public:
  explicit StoryTextView(const Fragment &fragment);
  StoryTextView(Position length, StoryTextRead read);

  Position length() const { return length_; }
  // The character at `position` (inside the story) and its style; reading forward is cheapest.
  char16_t at(Position position);
  RunStyle styleAt(Position position);
  std::u16string text(Position start, Position end) const;

private:
  // Makes the stretch held take in `position`.
  void hold(Position position);

  static constexpr Position kStretch = 1 << 16;
  const Fragment *fragment_ = nullptr;
  StoryTextRead read_;
  Position length_ = 0;
  // The stretch held starts at start_; its runs cover it.
  Position start_ = 0;
  std::u16string_view text_;
  const std::vector<StyledRun> *runs_ = nullptr;
  std::u16string readText_;
  std::vector<StyledRun> readRuns_;
  // The run that styles the last position asked for, and where it starts in the stretch.
  std::size_t run_ = 0;
  Position runStart_ = 0;
};

} // namespace host::word::docx
