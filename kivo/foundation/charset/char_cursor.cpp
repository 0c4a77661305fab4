/*
 * Maps character indexes to byte offsets once, at construction, and then moves by changing index_
 * and offset_ together. The last table entry is the end of the text, not a character, so stepping
 * there succeeds but reading there fails. A write goes into the caller's string and must keep the
 * character's length, which is why the table stays true.
 */
#include "kivo/foundation/charset/char_cursor.h"

#include <algorithm>

KivoCharCursor::KivoCharCursor(KivoString &text, KivoLocale *locale)
    : KivoTextCursor(locale), source(&text), byteLength(text.length()) {
  offsets.reserve(static_cast<std::size_t>(byteLength) + 1);
  int sum = 0;
  // For a lead byte, its trail byte and 'a' the table becomes 0, 2, 3, so charCount_ is 2.
  while (sum < byteLength) {
    offsets.push_back(sum);
    sum += locale->charLength(static_cast<unsigned char>(text.charAt(sum)));
  }
  // A lone lead byte at the end is a character of its own: the walk ends on the terminating
  // zero, never past it, so offsets stay valid positions of the text.
  offsets.push_back(std::min(sum, byteLength));
  charCount_ = static_cast<int>(offsets.size()) - 1;
}

int KivoCharCursor::next() {
  if (atEnd())
    return 0;
  offset_ = offsets[static_cast<std::size_t>(++index_)];
  return 1;
}

int KivoCharCursor::previous() {
  if (index_ < 1)
    return 0;
  offset_ = offsets[static_cast<std::size_t>(--index_)];
  return 1;
}

int KivoCharCursor::reset() {
  index_ = 0;
  offset_ = 0;
  return 0;
}

int KivoCharCursor::charLength() {
  if (atEnd())
    return -1;
  // A lone lead byte at the end has length 1 here, even where the locale answers 2.
  return offsets[static_cast<std::size_t>(index_) + 1] - offsets[static_cast<std::size_t>(index_)];
}

int KivoCharCursor::get(KivoMultiByteChar &out) {
  if (atEnd())
    return 0;
  char bytes[3] = {};
  const int length = charLength();
  for (int i = 0; i < length; ++i)
    bytes[i] = source->c_str()[offset_ + i];
  out.assign(bytes);
  return 1;
}

int KivoCharCursor::set(const KivoMultiByteChar &character) {
  const int length = charLength();
  // At the end length is -1, which no character matches, so this test also refuses a write there.
  if (locale_->charLength(static_cast<unsigned char>(character.bytes()[0])) != length)
    return 0;
  if (character.isEmpty())
    return 1;
  if (offset_ + length > byteLength)
    return 0;
  for (int i = 0; i < length; ++i)
    source->charAt(offset_ + i) = character.bytes()[i];
  return 1;
}

// Takes a character index but answers a byte offset: in the three bytes lead, trail, 'a',
// searching for 'a' gives 2, not 1.
int KivoCharCursor::find(int byte, int fromIndex) const {
  const char sought = static_cast<char>(byte & 0xFF);
  for (int i = fromIndex < 0 ? 0 : fromIndex; i < charCount_; ++i) {
    const int at = offsets[static_cast<std::size_t>(i)];
    if (source->charAt(at) == sought)
      return at;
  }
  return -1;
}
