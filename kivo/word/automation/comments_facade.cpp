/*
 * Creates, rewrites, deletes and reads Word comments, addressed through the selection, a range, an
 * ordinal or a collection passed in. Comments are numbered from 1, and the text and mark position
 * of a comment are read through commentText and referenceStart. Many readers turn a failed count
 * into 0 and so behave as if there were no comments, while the writing steps mostly let Word's
 * errors through. Several operations move the selection or change it for a moment, so the order of
 * their steps matters.
 */
#include "kivo/word/automation/comments_facade.h"

#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/comment_mark_reference.h"
#include "kivo/word/automation/selection_facade.h"

#include <algorithm>
#include <string>
#include <utility>

using namespace kivo_automation;

namespace {

ComPtr<Comment> commentAt(const ComPtr<Comments> &comments, long index) {
  return wordGet(comments, &Comments::Item, static_cast<LONG>(index));
}

KivoString commentText(const ComPtr<Comment> &comment) {
  return fromWord(wordGet(wordGet(comment, &Comment::get_Range), &Range::get_Text));
}

long referenceStart(const ComPtr<Comment> &comment) {
  return wordGet(wordGet(comment, &Comment::get_Reference), &Range::get_Start);
}

// Here count is the last index to visit, not how many: first 3 and count 5 visit 3, 4 and 5.
template <class Visit>
void forEachCommentMark(const ComPtr<Comments> &comments, LONG first, LONG count,
                        const Visit &visit) {
  for (LONG i = first; i <= count; ++i) {
    ComPtr<Comment> comment = commentAt(comments, i);
    visit(KivoCommentMark{referenceStart(comment),
                          fromWord(wordGet(comment, &Comment::get_Initial)), commentText(comment)});
  }
}

ComPtr<Comments> selectionComments() { return wordGet(selection(), &Selection::get_Comments); }

// Writes the comment's text through the comments pane, where the selection addresses it.
void writeInCommentsPane(const ComPtr<Range> &commentRange, const KivoString &text) {
  // The comment range's positions count within the comments' own text, not the main text, so the
  // pane has to be open before they are selected.
  wordCall(activeView(), &View::put_SplitSpecial, wdPaneComments);
  setSelectionBounds(wordGet(commentRange, &Range::get_Start),
                     wordGet(commentRange, &Range::get_End));
  wordCall(selection(), &Selection::put_Text, toBstr(text).get());
  wordCall(wordGet(activeWindow(), &Window::get_ActivePane), &Pane::Close);
}

} // namespace

void insertCommentAtSelection(const KivoString &text) {
  ComPtr<Selection> current = selection();
  Variant toEnd = longVariant(wdCollapseEnd);
  wordCall(current, &Selection::Collapse, toEnd.get());
  // Kept from before the fields and the comment exist, so that the mark can be given the
  // surrounding text's size below.
  FLOAT size = wordGet(wordGet(current, &Selection::get_Font), &Font::get_Size);
  // Two fields give the comment an anchor of its own; they go again once it is there.
  ComPtr<Fields> fields = wordGet(current, &Selection::get_Fields);
  Variant type = longVariant(wdFieldComments);
  Variant missing = Variant::missing();
  ComPtr<Field> first = wordGet(fields, &Fields::Add, wordGet(current, &Selection::get_Range).get(),
                                type.get(), missing.get(), missing.get());
  ComPtr<Field> second =
      wordGet(fields, &Fields::Add, wordGet(current, &Selection::get_Range).get(), type.get(),
              missing.get(), missing.get());
  // With the first field selected, the comment is attached to that field and not to neighbouring
  // text.
  wordCall(first, &Field::Select);
  Variant commentText = textVariant(text);
  ComPtr<Comment> comment =
      wordGet(selectionComments(), &Comments::Add, wordGet(current, &Selection::get_Range).get(),
              commentText.get());
  wordCall(first, &Field::Delete);
  wordCall(second, &Field::Delete);
  // The selection object follows every change of selection, so once the mark is selected the font
  // read from it is the mark's.
  wordCall(wordGet(comment, &Comment::get_Reference), &Range::Select);
  ComPtr<Font> font = wordGet(current, &Selection::get_Font);
  wordCall(font, &Font::put_Size, size);
  wordCall(font, &Font::put_Hidden, LONG{1});
  // Leaves the insertion point behind the mark and switches hidden off there; otherwise text typed
  // next would take over the mark's hidden format.
  wordCall(current, &Selection::Collapse, toEnd.get());
  wordCall(wordGet(current, &Selection::get_Font), &Font::put_Hidden, LONG{0});
}

void replaceSelectedCommentText(const KivoString &text) {
  ComPtr<Comments> comments = selectionComments();
  // Without a comment in the selection nothing happens; with several, just the first is rewritten.
  if (guardedCount(comments) < 1) {
    return;
  }
  writeInCommentsPane(wordGet(commentAt(comments, 1), &Comment::get_Range), text);
}

void setCommentBeforeSelection(const KivoString &initials, const KivoString &text) {
  long position = currentSelectionStart();
  ComPtr<Document> document = activeDocument();
  // The comment meant is the one whose mark is the character right before the selection: at
  // position 40 the range asked is 39 to 40.
  ComPtr<Comment> comment =
      commentAt(wordGet(documentRange(document, position - 1, position), &Range::get_Comments), 1);
  wordCall(comment, &Comment::put_Initial, toBstr(initials).get());
  bool tracking = wordGet(document, &Document::get_TrackRevisions) == VARIANT_TRUE;
  // With tracking off, the new text is not recorded as a revision.
  if (tracking) {
    wordCall(document, &Document::put_TrackRevisions, VARIANT_FALSE);
  }
  // Runs when the function ends, after the fallback below as well and also on an error, and
  // switches tracking on only if it was on before.
  OnExit trackAgain([&] {
    if (tracking) {
      wordCall(document, &Document::put_TrackRevisions, VARIANT_TRUE);
    }
  });
  ComPtr<Range> commentRange = wordGet(comment, &Comment::get_Range);
  // Setting the text directly needs no change of selection, so it is tried first; if Word refuses,
  // the comments pane does the same work.
  try {
    wordCall(commentRange, &Range::put_Text, toBstr(text).get());
  } catch (...) {
    writeInCommentsPane(commentRange, text);
  }
}

void setSelectedCommentsInitials(const KivoString &initials) {
  ComPtr<Comments> comments = selectionComments();
  LONG count = guardedCount(comments);
  for (LONG i = 1; i <= count; ++i) {
    wordCall(commentAt(comments, i), &Comment::put_Initial, toBstr(initials).get());
  }
}

int deleteSelectedComments() {
  ComPtr<Comments> comments = selectionComments();
  int deleted = 0;
  // The count is read again after each deletion and item 1 is always the one to go, since the rest
  // move up. A failing read is raised here, not taken as 0.
  while (wordGet(comments, &Comments::get_Count) > 0) {
    wordCall(commentAt(comments, 1), &Comment::Delete);
    ++deleted;
  }
  return deleted;
}

KivoString getSelectedCommentText() {
  ComPtr<Comments> comments = selectionComments();
  if (guardedCount(comments) <= 0) {
    return KivoString();
  }
  return commentText(commentAt(comments, 1));
}

KivoString getSelectedCommentMark() {
  ComPtr<Selection> current = selection();
  LONG start = wordGet(current, &Selection::get_Start);
  LONG end = wordGet(current, &Selection::get_End);
  // A bare insertion point covers no mark, so the selection is stretched over the next character
  // for the reading.
  bool extended = start == end;
  if (extended) {
    wordCall(current, &Selection::put_End, end + 1);
  }
  // Guarded so that a missing comment gives an empty mark and the code still gets to undo the
  // stretching.
  KivoString mark = guarded(
      [&] {
        ComPtr<Comment> comment = commentAt(selectionComments(), 1);
        LONG index = wordGet(comment, &Comment::get_Index);
        KivoString initials = fromWord(wordGet(comment, &Comment::get_Initial));
        return commentMarkReference(initials, index);
      },
      KivoString());
  if (extended) {
    // Start has not moved, so setting End to it brings back the insertion point.
    wordCall(current, &Selection::put_End, wordGet(current, &Selection::get_Start));
  }
  return mark;
}

ComPtr<Comments> getActiveDocumentComments() {
  return wordGet(activeDocument(), &Document::get_Comments);
}

// Null stands for an empty or reversed range as well as for a failure, so test the result before
// using it.
ComPtr<Comments> getRangeComments(long start, long end) {
  if (start >= end) {
    return nullptr;
  }
  return guarded(
      [&] { return wordGet(documentRange(activeDocument(), start, end), &Range::get_Comments); },
      ComPtr<Comments>());
}

// Three outcomes: the first mark's position, end when the range has no comment, and -1 on failure.
// For 10 to 50 without marks the answer is 50, so compare it with end.
long findCommentReferenceInRange(long start, long end) {
  return guarded(
      [&] {
        ComPtr<Comments> comments =
            wordGet(documentRange(activeDocument(), start, end), &Range::get_Comments);
        if (guardedCount(comments) <= 0) {
          return end;
        }
        return referenceStart(commentAt(comments, 1));
      },
      -1L);
}

KivoString joinCommentTexts(const KivoString &separator, long start, long end) {
  if (start >= end) {
    return KivoString();
  }
  return guarded(
      [&] {
        ComPtr<Comments> comments =
            wordGet(documentRange(activeDocument(), start, end), &Range::get_Comments);
        std::string joined;
        LONG count = guardedCount(comments);
        for (LONG i = 1; i <= count; ++i) {
          // The separator follows every text, the last one too: "a" and "b" with ";" give "a;b;".
          joined += commentText(commentAt(comments, i)).str() + separator.str();
        }
        return KivoString(std::move(joined));
      },
      KivoString());
}

KivoString getFirstCommentText(long &position, Comments *comments) {
  // Takes over the caller's reference and releases it on every way out.
  ComPtr<Comments> owned = ComPtr<Comments>::attach(comments);
  position = 0;
  if (!owned) {
    return KivoString();
  }
  ComPtr<Comment> first = commentAt(owned, 1);
  KivoString text = commentText(first);
  // Set last, so position stays 0 if reading the text fails.
  position = referenceStart(first);
  return text;
}

long commentCount() { return guardedCount(getActiveDocumentComments()); }

long commentMarkAt(long ordinal) {
  // A count that fails is 0, so every ordinal is then out of range and the answer is -1.
  if (ordinal < 1 || ordinal > commentCount()) {
    return -1;
  }
  return referenceStart(commentAt(getActiveDocumentComments(), ordinal));
}

KivoString commentTextAt(long ordinal) {
  if (ordinal < 1 || ordinal > commentCount()) {
    return KivoString();
  }
  return commentText(commentAt(getActiveDocumentComments(), ordinal));
}

std::vector<KivoCommentMark> documentComments() {
  // The temporary pointer lives until the call has returned, which keeps the collection alive
  // while it is read.
  return commentMarksOf(getActiveDocumentComments().get());
}

void forEachDocumentComment(const std::function<void(const KivoCommentMark &)> &visit) {
  const ComPtr<Comments> comments = getActiveDocumentComments();
  forEachCommentMark(comments, 1, guardedCount(comments), visit);
}

std::vector<KivoCommentMark> commentMarksOf(Comments *collection, long first) {
  const ComPtr<Comments> comments(collection);
  const LONG count = guardedCount(comments);
  std::vector<KivoCommentMark> marks;
  // With 5 comments and first 3 there is room for 5 - 3 + 1 = 3. The lower bound of 0 matters when
  // first lies beyond the count: a negative number would turn into a huge size.
  marks.reserve(static_cast<std::size_t>(std::max<LONG>(count - static_cast<LONG>(first) + 1, 0)));
  forEachCommentMark(comments, static_cast<LONG>(first), count,
                     [&](KivoCommentMark &&mark) { marks.push_back(std::move(mark)); });
  return marks;
}

int hasUntypedComment() {
  ComPtr<Comments> comments = getActiveDocumentComments();
  LONG count = guardedCount(comments);
  for (LONG i = 1; i <= count; ++i) {
    std::string text = commentText(commentAt(comments, i)).str();
    // A typed comment has a colon as its second character, as in "X:...". Texts shorter than two
    // characters are passed over and do not count as untyped.
    if (text.size() >= 2 && text[1] != ':') {
      return 1;
    }
  }
  return 0;
}

void goToNextComment() {
  ComPtr<Selection> current = selection();
  LONG before = wordGet(current, &Selection::get_Start);
  wordGet(current, &Selection::GoToNext, wdGoToComment);
  // An unchanged start means the jump did not get away from the current place, so it is repeated
  // from one character further on.
  if (wordGet(current, &Selection::get_Start) == before) {
    moveRightChars(1, 0);
    wordGet(current, &Selection::GoToNext, wdGoToComment);
  }
}

void goToPreviousComment() {
  // Steps past the current character first, so that the backward search starts behind it.
  moveRightChars(1, 0);
  wordGet(selection(), &Selection::GoToPrevious, wdGoToComment);
}
