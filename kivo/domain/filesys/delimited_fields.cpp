#include "kivo/domain/filesys/delimited_fields.h"

#include "kivo/foundation/charset/char_iterator.h"
#include "kivo/foundation/charset/locale.h"

#include <algorithm>

namespace {

// Walks a text byte by byte; positions are byte offsets.
class ByteCursor {
public:
  explicit ByteCursor(const KivoString &text) : text_(text) {}
  bool atEnd() const { return position_ >= text_.length(); }
  bool isChar(char c) const { return !atEnd() && text_.charAt(position_) == c; }
  void next() { ++position_; }
  void previous() { --position_; }
  int byteOffset() const { return position_; }

private:
  const KivoString &text_;
  int position_ = 0;
};

// Walks a text character by character under a double-byte code set, so that a trail byte equal
// to a delimiter or quote never ends a field; positions are byte offsets of characters.
class CharCursor {
public:
  explicit CharCursor(const KivoString &text)
      : text_(text), iterator_(newBidirectionalCharIterator()) {
    iterator_.setText(text_);
  }
  bool atEnd() { return iterator_.isNotChar('\0') == 0; }
  bool isChar(char c) { return iterator_.isChar(c) != 0; }
  void next() { iterator_.next(); }
  void previous() { iterator_.previous(); }
  // A lone lead byte at the end of the text steps the iterator one byte past the end.
  int byteOffset() { return std::min(iterator_.byteOffset(), text_.length()); }

private:
  KivoString text_;
  KivoBidirectionalCharIterator iterator_;
};

struct SplitResult {
  std::vector<KivoFieldSpan> fields;
  int unclosedQuote = -1;
};

// From just after an opening quote to its closing quote, which the cursor is left on (or to
// the end of the text, when none closes the field). A quote followed by a second one is a quote
// of the field: the second is noted as left out of the field's value.
template <class Cursor> bool readQuoted(Cursor &cursor, char quote, KivoFieldSpan &span) {
  for (;;) {
    while (!cursor.atEnd() && !cursor.isChar(quote))
      cursor.next();
    if (cursor.atEnd())
      return false;
    cursor.next();
    if (!cursor.isChar(quote)) {
      cursor.previous();
      return true;
    }
    span.droppedQuotes.push_back(cursor.byteOffset());
    cursor.next();
  }
}

template <class Cursor>
SplitResult splitWith(const KivoString &text, const KivoDelimitedLayout &layout, bool insideQuote) {
  SplitResult result;
  const char delimiter = layout.fieldDelimiter;
  const char quote = layout.quoteCharacter;
  // Records that span lines may carry line ends before a field, unless a line end is meaningful.
  const bool skipNewlines = delimiter != '\n' && layout.recordDelimiter != '\n' && quote != '\n';
  Cursor cursor(text);
  while (!cursor.atEnd() || insideQuote) {
    KivoFieldSpan span;
    if (!insideQuote) {
      while (skipNewlines && cursor.isChar('\n'))
        cursor.next();
      while (cursor.isChar(' '))
        cursor.next();
    }
    if (insideQuote || cursor.isChar(quote)) {
      const int opening = insideQuote ? 0 : cursor.byteOffset();
      if (!insideQuote)
        cursor.next();
      insideQuote = false;
      span.start = cursor.byteOffset();
      const bool closed = readQuoted(cursor, quote, span);
      span.end = cursor.byteOffset() - 1;
      if (closed) {
        cursor.next();
        // Text after the closing quote starts a new field, as a delimiter would.
        if (!cursor.isChar(delimiter))
          cursor.previous();
      } else {
        result.unclosedQuote = opening;
      }
    } else {
      span.start = cursor.byteOffset();
      while (!cursor.atEnd() && !cursor.isChar(delimiter))
        cursor.next();
      span.end = cursor.byteOffset() - 1;
    }
    if (!cursor.atEnd())
      cursor.next();
    if (result.fields.size() < static_cast<std::size_t>(KivoDelimitedLayout::maxFields))
      result.fields.push_back(std::move(span));
  }
  return result;
}

SplitResult split(const KivoString &text, const KivoDelimitedLayout &layout, bool insideQuote) {
  if (currentCodeSet() == 2)
    return splitWith<CharCursor>(text, layout, insideQuote);
  return splitWith<ByteCursor>(text, layout, insideQuote);
}

} // namespace

std::vector<KivoFieldSpan> splitFields(const KivoString &text, const KivoDelimitedLayout &layout) {
  return split(text, layout, false).fields;
}

int unclosedQuoteAt(const KivoString &text, const KivoDelimitedLayout &layout, bool insideQuote) {
  return split(text, layout, insideQuote).unclosedQuote;
}
