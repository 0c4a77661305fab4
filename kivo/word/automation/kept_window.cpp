#include "kivo/word/automation/kept_window.h"

#include "kivo/word/automation/automation_support.h"

using namespace kivo_automation;

ComPtr<Window> KivoKeptWindow::window(const KivoString &caption) {
  if (window_ && caption_ == caption) {
    // A closed document's window raises; a renamed one answers another caption.
    const bool kept = guarded(
        [&] { return sameName(fromWord(wordGet(window_, &Window::get_Caption)), caption); },
        false);
    if (kept) {
      return window_;
    }
  }
  window_ = ComPtr<Window>();
  caption_ = caption;
  ComPtr<Windows> windows = wordGet(application(), &Application::get_Windows);
  const LONG count = guardedCount(windows);
  for (LONG i = 1; i <= count; ++i) {
    Variant position = longVariant(i);
    ComPtr<Window> candidate = wordGet(windows, &Windows::Item, position.get());
    if (sameName(fromWord(wordGet(candidate, &Window::get_Caption)), caption)) {
      window_ = candidate;
      break;
    }
  }
  return window_;
}

int KivoKeptWindow::activate(const KivoString &caption) {
  ComPtr<Window> found = window(caption);
  if (!found) {
    return 0;
  }
  if (wordGet(found, &Window::get_Active) == VARIANT_FALSE) {
    wordCall(found, &Window::Activate);
  }
  return 1;
}

int KivoKeptWindow::copyIntoSelection(const KivoString &caption, long start, long end) {
  ComPtr<Window> found = window(caption);
  if (!found) {
    return 0;
  }
  ComPtr<Range> source = documentRange(activeDocument(), start, end);
  ComPtr<Selection> target = wordGet(found, &Window::get_Selection);
  ComPtr<Range> place = wordGet(target, &Selection::get_Range);
  wordCall(place, &Range::put_FormattedText, source.get());
  const LONG after = wordGet(place, &Range::get_End);
  wordCall(target, &Selection::SetRange, after, after);
  return 1;
}
