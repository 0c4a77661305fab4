/*
 * Adds, finds, measures and deletes bookmarks of the active document and adds hyperlinks at the
 * selection. Document and collection are fetched anew for each operation, and Word's errors are
 * passed on, except for the first count in deleteAllBookmarks.
 */
#include "kivo/word/automation/bookmarks_facade.h"

#include "kivo/word/automation/automation_support.h"

using namespace kivo_automation;

void addBookmark(const KivoString &name) {
  ComPtr<Bookmarks> bookmarks = wordGet(activeDocument(), &Document::get_Bookmarks);
  Bstr bookmarkName = toBstr(name);
  // Bookmarks.Add with a name already in use would move that bookmark to the new range, so an
  // existing one ends the work here.
  if (wordGet(bookmarks, &Bookmarks::Exists, bookmarkName.get()) != VARIANT_FALSE) {
    return;
  }
  Variant range(static_cast<IDispatch *>(wordGet(selection(), &Selection::get_Range).get()));
  wordGet(bookmarks, &Bookmarks::Add, bookmarkName.get(), range.get());
}

void deleteAllBookmarks() {
  ComPtr<Bookmarks> bookmarks = wordGet(activeDocument(), &Document::get_Bookmarks);
  LONG count = guardedCount(bookmarks);
  // Item 1 is deleted each time, because the rest move up after a deletion, and the count is read
  // again: 3, 2, 1, 0. If the first count fails it is 0 and nothing is deleted; a later failure is
  // raised.
  while (count > 0) {
    Variant first = longVariant(1);
    wordCall(wordGet(bookmarks, &Bookmarks::Item, first.get()), &Bookmark::Delete);
    count = wordGet(bookmarks, &Bookmarks::get_Count);
  }
}

// Has no check for an existing name, unlike addBookmark: Word then moves that bookmark to the new
// range.
void addBookmarkOver(const KivoString &name, long start, long end) {
  ComPtr<Range> range = documentRange(activeDocument(), start, end);
  Variant over(static_cast<IDispatch *>(range.get()));
  wordGet(wordGet(activeDocument(), &Document::get_Bookmarks), &Bookmarks::Add, toBstr(name).get(),
          over.get());
}

bool bookmarkExists(const KivoString &name) {
  return wordGet(wordGet(activeDocument(), &Document::get_Bookmarks), &Bookmarks::Exists,
                 toBstr(name).get()) != VARIANT_FALSE;
}

bool bookmarkBounds(const KivoString &name, long &start, long &end) {
  ComPtr<Bookmarks> bookmarks = wordGet(activeDocument(), &Document::get_Bookmarks);
  Bstr bookmarkName = toBstr(name);
  // Asking Item for an unknown name would be an error, so existence is tested first. On false,
  // start and end keep the caller's values.
  if (wordGet(bookmarks, &Bookmarks::Exists, bookmarkName.get()) == VARIANT_FALSE) {
    return false;
  }
  Variant index(toBstr(name));
  ComPtr<Bookmark> bookmark = wordGet(bookmarks, &Bookmarks::Item, index.get());
  start = wordGet(bookmark, &Bookmark::get_Start);
  end = wordGet(bookmark, &Bookmark::get_End);
  return true;
}

void addHyperlink(const KivoString &subAddress, const KivoString &address,
                  const KivoString &screenTip) {
  ComPtr<Range> anchor = wordGet(selection(), &Selection::get_Range);
  Variant addressValue = textVariant(address);
  Variant subAddressValue = textVariant(subAddress);
  Variant missing = Variant::missing();
  Variant tip = screenTip.isEmpty() ? Variant::missing() : textVariant(screenTip);
  // Word wants the address before the sub-address, the reverse of this function's parameters. The
  // two arguments left missing are the display text and the target frame.
  wordGet(wordGet(activeDocument(), &Document::get_Hyperlinks), &Hyperlinks::Add, anchor.get(),
          addressValue.get(), subAddressValue.get(), tip.get(), missing.get(), missing.get());
}
