#include "kivo/domain/filesys/delimited_fields.h"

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

} // namespace

std::vector<KivoFieldSpan> splitFields(const KivoString &text, const KivoDelimitedLayout &layout) {
  std::vector<KivoFieldSpan> fields;
  const char delimiter = layout.fieldDelimiter;
  const char quote = layout.quoteCharacter;
  // Records that span lines may carry line ends before a field, unless a line end is meaningful.
  const bool skipNewlines = delimiter != '\n' && layout.recordDelimiter != '\n' && quote != '\n';
  ByteCursor cursor(text);
  while (!cursor.atEnd()) {
    while (skipNewlines && cursor.isChar('\n'))
      cursor.next();
    while (cursor.isChar(' '))
      cursor.next();
    KivoFieldSpan span;
    if (cursor.isChar(quote)) {
      cursor.next();
      span.start = cursor.byteOffset();
      while (!cursor.atEnd() && !cursor.isChar(quote))
        cursor.next();
      span.end = cursor.byteOffset() - 1;
      if (cursor.isChar(quote)) {
        cursor.next();
        // Text after the closing quote starts a new field, as a delimiter would.
        if (!cursor.isChar(delimiter))
          cursor.previous();
      }
    } else {
      span.start = cursor.byteOffset();
      while (!cursor.atEnd() && !cursor.isChar(delimiter))
        cursor.next();
      span.end = cursor.byteOffset() - 1;
    }
    if (!cursor.atEnd())
      cursor.next();
    if (fields.size() < static_cast<std::size_t>(KivoDelimitedLayout::maxFields))
      fields.push_back(span);
  }
  return fields;
}
