// The insertion point around an added block command (REPEAT, LIMIT, OMIT, OTHERWISE): before the
// editor runs, an empty selection gets a blank to wrap and a selected command gets a blank in
// front when it has none; afterwards the blank goes again. A region made at an insertion point
// or over whole paragraphs gets paragraph marks that keep it on lines of its own; a selection
// within a line is wrapped exactly, the line going on after it. One saveInsertPoint and one restoreInsertPoint frame each add.
// The temporary blank is deleted as a range, so the user's clipboard is never touched.
#pragma once

// The program-wide state between the two calls.
struct KivoInsertPointState {
  bool hadSelection = false;
  int savedLength = 0;
  bool blankInserted = false;
};
[[nodiscard]] const KivoInsertPointState &insertPointState();

void saveInsertPoint();
// isRepeat: the region of a REPEAT ends two characters on (its END and MASTER END markers).
void restoreInsertPoint(bool confirmed, bool isRepeat);
// An empty selection becomes a selected blank; a selection stays as it is.
void markInsertPoint();
