/*
 * An index moves over a private copy of the text, one byte a step, so it serves as both byte
 * offset and character position. Changes overwrite the current byte and leave the length alone.
 * Forward steps stop at a zero byte, and calls made before a text is set fail quietly.
 */
#include "kivo/foundation/charset/single_byte_iterator_impl.h"

void KivoSingleByteBidirectionalImpl::setText(const char *text) {
  // A null keeps the earlier text and position.
  if (text == nullptr)
    return;
  buffer = text;
  index = 0;
}

int KivoSingleByteBidirectionalImpl::next() {
  if (!buffer || currentByte() == 0)
    return 0;
  ++index;
  return 1;
}

int KivoSingleByteBidirectionalImpl::previous() {
  if (!buffer || index <= 0)
    return 0;
  --index;
  return 1;
}

KivoWideChar KivoSingleByteBidirectionalImpl::currentWideChar() {
  KivoWideChar value = 0;
  if (buffer)
    locale->toWide(&value, buffer->c_str() + index);
  return value;
}

int KivoSingleByteBidirectionalImpl::replaceCurrent(unsigned byte) {
  (*buffer)[static_cast<std::size_t>(index)] = static_cast<char>(byte & 0xFF);
  return 1;
}

int KivoSingleByteBidirectionalImpl::toUpper() {
  return isLower() ? replaceCurrent(cToUpper(currentByte())) : 0;
}

int KivoSingleByteBidirectionalImpl::toLower() {
  return isUpper() ? replaceCurrent(cToLower(currentByte())) : 0;
}

int KivoSingleByteBidirectionalImpl::toWUpper() {
  if (isWLower())
    replaceCurrent(cToUpper(currentWideChar()));
  return 0;
}

int KivoSingleByteBidirectionalImpl::toWLower() {
  if (isWUpper())
    replaceCurrent(cToLower(currentWideChar()));
  return 0;
}

void KivoSingleByteBidirectionalImpl::setPosition(int position) {
  // For "abc" positions 0 to 2 are taken; 3 or a negative one leaves the index as it was.
  if (buffer && position >= 0 && position < length())
    index = position;
}

int KivoSingleByteBidirectionalImpl::reset() {
  index = 0;
  return 0;
}

int KivoSingleByteBidirectionalImpl::setChar(int c) {
  // Refusing at the end keeps the terminating zero from being overwritten.
  if (!buffer || currentByte() == 0)
    return 0;
  return replaceCurrent(static_cast<unsigned>(c));
}

// The locale's factory chooses the type that does the work.
KivoSingleByteForwardImpl::KivoSingleByteForwardImpl(KivoLocale *locale)
    : KivoForwardImpl(locale), inner(locale->newBidirectionalImpl()) {}
