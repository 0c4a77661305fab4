// KivoKeptWindow: a document window found by its caption and kept. A generation run switches
// between its template and its report for every piece and value, and searching Word's window
// list each time cost more than the work itself. The kept window serves while it still has the
// caption asked for and its document is open; otherwise the list is searched again.
#pragma once

#include "host/com/com_ptr.h"
#include "host/word/interfaces/word_object_model.h"
#include "kivo/foundation/kivo_string.h"

class KivoKeptWindow {
public:
  // Activates the window with the caption (letter case aside); 1 when one has it, else 0.
  int activate(const KivoString &caption);
  // Puts a copy of [start, end) of the active document, with its formatting, comments and
  // fields, in place of the selection of the window with the caption, as pasting it there
  // would, and leaves that selection just after the copy. Neither the clipboard nor the active
  // window changes. 1 when done; 0 when no window has the caption.
  int copyIntoSelection(const KivoString &caption, long start, long end);

private:
  // The window with the caption; null when none has it.
  host::com::ComPtr<host::word::automation::Window> window(const KivoString &caption);

  KivoString caption_;
  host::com::ComPtr<host::word::automation::Window> window_;
};
