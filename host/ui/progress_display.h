// Where a window that shows the progress of a long run (and needs no person to answer it) is
// shown: nowhere by default; the host program shows it to a person at a terminal.
#pragma once

#include <functional>
#include <string>

namespace host::ui {

// Receives the text and position (0 to 100) of each step; an empty text with position -1 says
// the run ended.
using ProgressDisplay = std::function<void(const std::string &text, int position)>;

// An empty display shows nothing again.
void SetProgressDisplay(ProgressDisplay display);
void ShowProgress(const std::string &text, int position);
void EndProgress();

} // namespace host::ui
