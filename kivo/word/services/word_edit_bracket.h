// The Word edit bracket: every edit of the user's document runs between beginWordEdit and
// endWordEdit. The outermost pair puts Word into the layer's working state (window locked, all
// marks and field codes shown, normal view, no save prompts, no document map) and afterwards
// puts the user's state and selection back. Brackets nest; inner pairs only count.
#pragma once

#include "kivo/word/automation/automation_support.h"

#include <functional>

// Opens a bracket. When the outermost one fails part-way, what it already changed is put back
// before the error travels on, so Word is never left locked or half switched.
void beginWordEdit();
// Closes a bracket and answers the depth left; negative for a close without an open (the depth
// then stays 0). Closing the outermost bracket restores Word's state, then with restoreSelection
// the saved selection, else with restoreCursor the insertion point at its start. Every restore
// step runs even when one fails; the first failure is raised afterwards.
int endWordEdit(int restoreSelection, int restoreCursor);
// The number of open brackets.
[[nodiscard]] int wordEditDepth();

// A bracket held by a scope: opened on construction, closed with the flags given when the scope
// ends, also when an error leaves it.
class KivoWordEdit {
public:
  explicit KivoWordEdit(int restoreSelection = 0, int restoreCursor = 0);
  KivoWordEdit(const KivoWordEdit &) = delete;
  KivoWordEdit &operator=(const KivoWordEdit &) = delete;

  // The flags the close will use, for paths that decide them late.
  void setClosingFlags(int restoreSelection, int restoreCursor);
  // Closes the bracket now with the flags set; answers endWordEdit's depth.
  int close();

private:
  void closeIfOpen();

  int restoreSelection_;
  int restoreCursor_;
  bool open_ = false;
  // Last, so it runs first: a close that fails while another error is on its way is dropped,
  // otherwise it is raised.
  kivo_automation::OnExit<std::function<void()>> closer_{[this] { closeIfOpen(); }};
};
