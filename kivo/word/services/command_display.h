// The command display: each comment mark of the active document written into the text as a
// COMMENTS field that reads like the mark ("[REPEAT3]"), and those fields taken out again. The
// add-in's exported commands that show, hide and test the display call these.
#pragma once

// Nonzero shows, 0 hides. Hiding takes the field right after each mark, or the mark's own label
// further on before the next mark, when text was typed between. Built-in property 5 (Comments)
// and the user's selection are kept, also when a Word call fails; that failure is raised.
void showCommands(int flag);
// Deletes the display fields that follow marker comments, each as showCommands wrote it for its
// comment and before the next comment's mark, and nothing else; answers how many went. For a document saved with its
// commands shown, whose labels would otherwise be copied as its text.
int removeCommandLabels();
// 1 when some COMMENTS field of the active document holds a bracketed marker keyword.
[[nodiscard]] int areCommandsShown();
// Moves the selection's start over a marker mark just before it (an empty selection stays
// empty, in front of the mark).
void extendSelectionToPrecedingMarker();
