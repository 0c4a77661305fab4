#include "kivo/word/automation/kept_window.h"

#include "kivo/word/automation/automation_support.h"

using namespace kivo_automation;

void KivoKeptWindow::find(const KivoString &caption) {
  caption_ = caption;
  window_ = windowWithCaption(caption);
}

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

int KivoKeptWindow::copyIntoSelection(const KivoString &caption, long start, long end) {
  return withWindow(caption, [&](const ComPtr<Window> &window) {
    ComPtr<Range> source = documentRange(activeDocument(), start, end);
    ComPtr<Selection> target = wordGet(window, &Window::get_Selection);
    ComPtr<Range> place = wordGet(target, &Selection::get_Range);
    wordCall(place, &Range::put_FormattedText, source.get());
    const LONG after = wordGet(place, &Range::get_End);
    wordCall(target, &Selection::SetRange, after, after);
  });
}
