/*
 * Gives each new text a new cursor made with the locale, of the multibyte kind for forward walking
 * and the wide kind for both directions. A null text is ignored, so the earlier cursor and its
 * position stay.
 */
#include "kivo/foundation/charset/double_byte_iterator_impl.h"

#include "kivo/foundation/charset/multi_byte_text_cursor.h"
#include "kivo/foundation/charset/wide_text_cursor.h"

void KivoDoubleByteForwardImpl::setText(const char *text) {
  if (text)
    cursor = std::make_unique<KivoMultiByteTextCursor>(text, locale);
}

void KivoDoubleByteForwardImpl::setText(const KivoWideChar *text) {
  if (text)
    cursor = std::make_unique<KivoMultiByteTextCursor>(text, locale);
}

void KivoDoubleByteBidirectionalImpl::setText(const char *text) {
  if (text)
    cursor = std::make_unique<KivoWideTextCursor>(text, locale);
}

void KivoDoubleByteBidirectionalImpl::setText(const KivoWideChar *text) {
  if (text)
    cursor = std::make_unique<KivoWideTextCursor>(text, locale);
}
