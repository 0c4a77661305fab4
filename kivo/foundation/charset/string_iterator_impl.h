// The string family of iterator implementations: they walk a caller's KivoString through a
// KivoCharCursor. The character iterators, and so the text utilities and the delimited-text
// reader, use these.
#pragma once

#include "kivo/foundation/charset/char_cursor.h"
#include "kivo/foundation/charset/cursor_iterator_impl.h"

// The string-only operations, on top of either direction.
template <class Base> class KivoStringImpl : public Base {
public:
  using Base::setText;

  // This family takes its text only as a KivoString.
  void setText(const char *) override {}
  void setText(const KivoWideChar *) override {}

  // The string stays the caller's; it must outlive the walk and keep its length.
  void setText(KivoString &text) {
    this->cursor = std::make_unique<KivoCharCursor>(text, this->locale);
  }
  int charCount() const { return charCursor() ? charCursor()->charCount() : -1; }
  int find(int byte, int fromIndex) const {
    return charCursor() ? charCursor()->find(byte, fromIndex) : -1;
  }

protected:
  using Base::Base;

private:
  const KivoCharCursor *charCursor() const {
    return static_cast<const KivoCharCursor *>(this->cursor.get());
  }
};

class KivoStringForwardImpl : public KivoStringImpl<KivoCursorIteratorImpl<KivoForwardImpl>> {
public:
  explicit KivoStringForwardImpl(KivoLocale *locale) : KivoStringImpl(locale) {}
  int get(KivoMultiByteChar &out) override { return this->cursor && this->cursor->get(out) == 1; }
};

class KivoStringBidirectionalImpl
    : public KivoStringImpl<KivoCursorBidirectionalImpl<KivoBidirectionalImpl>> {
public:
  explicit KivoStringBidirectionalImpl(KivoLocale *locale) : KivoStringImpl(locale) {}
};
