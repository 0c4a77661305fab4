// Where a window that shows the progress of a long run (and needs no person to answer it) is
// shown: nowhere by default; the host program shows it to a person at a terminal.
#pragma once

#include <functional>
#include <string>

namespace host::ui {

// Receives the text and position (0 to 100) of each step; an empty text with position -1 says
// the run ended. A display may leave out steps that come faster than a person reads, but never
// one marked `now`: the run stays at it (its save), and a person must see why.
using ProgressDisplay = std::function<void(const std::string &text, int position, bool now)>;

// An empty display shows nothing again.
void SetProgressDisplay(ProgressDisplay display);
void ShowProgress(const std::string &text, int position);
void ShowProgressNow(const std::string &text, int position);
void EndProgress();

} // namespace host::ui
