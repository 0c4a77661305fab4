// The double-byte family of iterator implementations, made by the double-byte locales: they walk
// their own copies of texts, forward through a multibyte cursor, both ways through a wide one.
#pragma once

#include "kivo/foundation/charset/cursor_iterator_impl.h"

class KivoDoubleByteForwardImpl : public KivoCursorIteratorImpl<KivoForwardImpl> {
public:
  using KivoCursorIteratorImpl::setText;

  explicit KivoDoubleByteForwardImpl(KivoLocale *locale) : KivoCursorIteratorImpl(locale) {}
  void setText(const char *text) override;
  void setText(const KivoWideChar *text) override;
  int get(KivoMultiByteChar &) override { return 0; }
};

class KivoDoubleByteBidirectionalImpl : public KivoCursorBidirectionalImpl<KivoBidirectionalImpl> {
public:
  using KivoCursorBidirectionalImpl::setText;

  explicit KivoDoubleByteBidirectionalImpl(KivoLocale *locale)
      : KivoCursorBidirectionalImpl(locale) {}
  void setText(const char *text) override;
  void setText(const KivoWideChar *text) override;
};
