// KivoKeptWindow: a document window found by its caption and kept. A generation run switches
// between its template and its report for every piece and value, and searching Word's window
// list each time cost more than the work itself. The kept window serves while the same caption
// is asked for and its document is open; once that document has closed, the list is searched
// again. A document renamed while kept is still found under its former caption: a run only
// renames its documents before it asks for them by their new names.
#pragma once

#include "host/com/com_ptr.h"
#include "host/word/interfaces/word_object_model.h"
#include "kivo/foundation/kivo_string.h"

#include <vector>

// A comment of a copied range whose copy gets a text of its own: the one whose mark is the
// character at `mark` of the active document.
struct KivoRenamedComment {
  long mark = 0;
  KivoString text;
};

class KivoKeptWindow {
public:
  // Activates the window with the caption (letter case aside); 1 when one has it, else 0.
  int activate(const KivoString &caption);
  // The start of the selection of the window with the caption, read without activating it; -1
  // when no window has the caption.
  long selectionStart(const KivoString &caption);
  // Puts a copy of [start, end) of the active document, with its formatting, comments and
  // fields, in place of the selection of the window with the caption, as pasting it there
  // would, and leaves that selection just after the copy. Neither the clipboard nor the active
  // window changes. 1 when done; 0 when no window has the caption.
  int copyIntoSelection(const KivoString &caption, long start, long end);
  // The same copy with spans of the range given texts of their own (Range's filled formatted
  // text: three positions a span, start, end and the character whose format its text takes). 1
  // when done; 0, with nothing changed, when no window has the caption or the engine cannot fill
  // the range. With a renamed comment, its copy gets the text, and 0 means the range holds no
  // such comment as well.
  int fillIntoSelection(const KivoString &caption, long start, long end,
                        const std::vector<long> &spans, const std::vector<KivoString> &texts,
                        const KivoRenamedComment *renamed = nullptr);

private:
  // Runs the step on the window with the caption; on a fresh search when the kept window is
  // another caption's or its document has closed. 0 when no window has the caption.
  template <class Step> int withWindow(const KivoString &caption, Step step);
  // Searches Word's windows for the caption; keeps null when none has it.
  void find(const KivoString &caption);

  KivoString caption_;
  host::com::ComPtr<host::word::automation::Window> window_;
};
