/*
 * Two positions move in step over the copied text: a character index and a byte offset. The
 * locale's lead-byte test decides how many bytes each forward step adds to the offset, and a step
 * back resets both and replays forward steps. Reading copies the character at the offset, while
 * writing replaces it in place and refuses one of another length, so the buffer keeps its size.
 */
#include "kivo/foundation/charset/multi_byte_text_cursor.h"

#include <algorithm>

KivoMultiByteTextCursor::KivoMultiByteTextCursor(const char *text, KivoLocale *locale)
    : KivoTextCursor(locale), buffer(text) {}

KivoMultiByteTextCursor::KivoMultiByteTextCursor(const KivoWideChar *text, KivoLocale *locale)
    : KivoTextCursor(locale) {
  // With a null output this call measures the bytes without the terminating zero; -1 leaves the
  // buffer empty.
  const std::size_t needed = locale->fromWideText(nullptr, text, 0);
  if (needed == static_cast<std::size_t>(-1))
    return;
  buffer.resize(needed);
  locale->fromWideText(buffer.data(), text, needed);
}

int KivoMultiByteTextCursor::next() {
  const int length = charLength();
  if (length <= 0)
    return 0;
  ++index_;
  // A lone lead byte at the end steps onto the terminating zero, not past it.
  offset_ = std::min(offset_ + length, static_cast<int>(buffer.size()));
  return 1;
}

int KivoMultiByteTextCursor::previous() {
  if (index_ < 1)
    return 0;
  const int target = index_ - 1;
  reset();
  // At index 2, offset 3, after a two-byte and a one-byte character, the target is 1 and the
  // replay ends at offset 2.
  while (index_ < target && next() == 1) {
  }
  return 1;
}

const char *KivoMultiByteTextCursor::currentText() {
  return atEnd() ? nullptr : buffer.c_str() + offset_;
}

int KivoMultiByteTextCursor::reset() {
  index_ = 0;
  offset_ = 0;
  return 0;
}

int KivoMultiByteTextCursor::charLength() {
  return atEnd() ? -1 : locale_->charLength(static_cast<unsigned char>(buffer[offset_]));
}

int KivoMultiByteTextCursor::get(KivoMultiByteChar &out) {
  out.assign(buffer.c_str() + offset_);
  return 1;
}

int KivoMultiByteTextCursor::set(const KivoMultiByteChar &character) {
  const int length = charLength();
  // At the end length is -1, which matches no character, so nothing is written.
  if (locale_->charLength(static_cast<unsigned char>(character.bytes()[0])) != length)
    return 0;
  if (static_cast<std::size_t>(offset_ + length) > buffer.size())
    return 0;
  for (int i = 0; i < length; ++i)
    buffer[static_cast<std::size_t>(offset_ + i)] = character.bytes()[i];
  return 1;
}
