// Automation operations on Word's selection: its bounds, its text, inserting text and moving.
#pragma once

#include "kivo/foundation/kivo_string.h"

[[nodiscard]] long currentSelectionStart();
[[nodiscard]] long currentSelectionEnd();
[[nodiscard]] long getSelectionStart();
[[nodiscard]] long getSelectionEnd();
// 1; 0 when Word rejects the positions.
int setSelectionBounds(long start, long end);
void setSelectionRange(long start, long end);
void collapseSelectionToStart();
// The count is not used: callers select the characters first.
[[nodiscard]] KivoString getSelectionChars(int count);
// Direction 0 collapses to the end, 1 to the start, -1 leaves the text selected.
void insertTextAtSelection(const KivoString &text, int collapseDirection);
// Types a paragraph mark over the selection; the insertion point ends after it.
void typeParagraph();
long moveLeftChars(long count, int extend);
long moveRightChars(long count, int extend);
long moveDownParagraphs(long count, int extend);
void moveUp(long unit, long count, int extend);
