// The checks the add, modify and delete command paths run on Word's selection before they change
// anything; each puts the user's selection back (makeRoomAtCommand only when it made room).
#pragma once

// Before a command is added at the selection: when the selection starts on a command's START
// marker (or right after it), a blank goes in there so that the new command does not touch it.
void makeRoomAtCommand();
// True when the selection is exactly a command element.
[[nodiscard]] bool isSelectionOnCommand();
// True when both ends of the selection lie in the same innermost element, outside DISPLAY
// fields and not just inside the edges of a MASTER section; false when no element is found.
[[nodiscard]] bool canWrapSelection();
// True when the insertion point lies inside a DISPLAY field.
[[nodiscard]] bool isCursorInField();
