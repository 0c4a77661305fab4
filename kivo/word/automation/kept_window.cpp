/*
 * Runs short steps on a Word window looked up by caption, reusing the last window found so that
 * repeated calls for one caption skip the search. The public calls hand withWindow a lambda; it
 * tries the kept window first and falls back to find, which replaces caption_ and window_
 * together. The copying calls take their source from the active document, so the right document
 * must be active before they run.
 */
#include "kivo/word/automation/kept_window.h"

#include "kivo/word/automation/automation_support.h"

using namespace kivo_automation;

void KivoKeptWindow::find(const KivoString &caption) {
  caption_ = caption;
  window_ = windowWithCaption(caption);
}

// A step can run twice: when it throws on the kept window, the window is dropped, searched for
// again and the step repeated. It must therefore change nothing before its first use of the
// window. A throw on the second run reaches the caller.
template <class Step> int KivoKeptWindow::withWindow(const KivoString &caption, Step step) {
  if (window_ && caption_ == caption) {
    // A closed document's window raises on its first member, before anything changed.
    try {
      step(window_);
      return 1;
    } catch (...) {
      window_ = ComPtr<Window>();
    }
  }
  find(caption);
  if (!window_) {
    return 0;
  }
  step(window_);
  return 1;
}

int KivoKeptWindow::activate(const KivoString &caption) {
  return withWindow(caption, [](const ComPtr<Window> &window) { activateWindow(window); });
}

long KivoKeptWindow::selectionStart(const KivoString &caption) {
  long start = -1;
  (void)withWindow(caption, [&](const ComPtr<Window> &window) {
    start = wordGet(wordGet(window, &Window::get_Selection), &Selection::get_Start);
  });
  return start;
}

int KivoKeptWindow::copyIntoSelection(const KivoString &caption, long start, long end) {
  return withWindow(caption, [&](const ComPtr<Window> &window) {
    ComPtr<Range> source = documentRange(activeDocument(), start, end);
    ComPtr<Selection> target = wordGet(window, &Window::get_Selection);
    ComPtr<Range> place = wordGet(target, &Selection::get_Range);
    wordCall(place, &Range::put_FormattedText, source.get());
    // The end is read only after the copy is in, because place then spans the copied text.
    const LONG after = wordGet(place, &Range::get_End);
    wordCall(target, &Selection::SetRange, after, after);
  });
}

int KivoKeptWindow::fillIntoSelection(const KivoString &caption, long start, long end,
                                      const std::vector<long> &spans,
                                      const std::vector<KivoString> &texts,
                                      const KivoRenamedComment *renamed) {
  std::vector<LONG> positions(spans.begin(), spans.end());
  std::vector<Bstr> owned;
  owned.reserve(texts.size());
  std::vector<BSTR> values;
  values.reserve(texts.size());
  for (const KivoString &text : texts) {
    // values borrows its pointers from owned, which must therefore live until the fill call has
    // returned.
    owned.push_back(toBstr(text));
    values.push_back(owned.back().get());
  }
  const Bstr renamedText = toBstr(renamed != nullptr ? renamed->text : KivoString());
  const LONG renamedMark = renamed != nullptr ? static_cast<LONG>(renamed->mark) : -1;
  VARIANT_BOOL done = VARIANT_FALSE;
  const int found = withWindow(caption, [&](const ComPtr<Window> &window) {
    ComPtr<Range> source = documentRange(activeDocument(), start, end);
    ComPtr<Selection> target = wordGet(window, &Window::get_Selection);
    ComPtr<Range> place = wordGet(target, &Selection::get_Range);
    wordCall(place, &Range::PutFilledFormattedText, source.get(), static_cast<LONG>(values.size()),
             positions.data(), values.data(), renamedMark, renamedText.get(), &done);
    if (done != VARIANT_FALSE) {
      const LONG after = wordGet(place, &Range::get_End);
      wordCall(target, &Selection::SetRange, after, after);
    }
  });
  // A window that was found is not enough: the engine may decline the fill, and the selection then
  // stays where it was.
  return found != 0 && done != VARIANT_FALSE ? 1 : 0;
}
