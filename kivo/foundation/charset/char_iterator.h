// The character iterators: the objects through which the system walks a text one character at a
// time in the process locale, so that a trail byte is never taken for an ASCII character. Each
// owns one iterator implementation and forwards to it; without one it answers nothing values.
#pragma once

#include "kivo/foundation/charset/iterator_impl.h"
#include "kivo/foundation/charset/string_iterator_impl.h"
#include "kivo/foundation/kivo_string.h"

#include <memory>

class KivoTextIterator : public KivoCharClassQueries<KivoTextIterator> {
public:
  virtual ~KivoTextIterator() = default;

  virtual void setText(const char *text) = 0;
  virtual void setText(const KivoWideChar *text) = 0;
  void setText(const unsigned char *text) { setText(reinterpret_cast<const char *>(text)); }
  virtual int next() = 0;
  virtual int isChar(char c) = 0;
  virtual int isChar(KivoWideChar c) = 0;
  int isChar(unsigned char c) { return isChar(static_cast<char>(c)); }
  virtual int isNotChar(char c) = 0;
  virtual int isNotChar(KivoWideChar c) = 0;
  int isNotChar(unsigned char c) { return isNotChar(static_cast<char>(c)); }
  virtual const char *currentText() = 0;
  const unsigned char *currentUnsignedText() {
    return reinterpret_cast<const unsigned char *>(currentText());
  }
  virtual KivoWideChar currentWideChar() = 0;
  virtual int isInClass(KivoCharClass charClass) = 0;
  virtual int isInWideClass(KivoCharClass charClass) = 0;
  virtual int toUpper() = 0;
  virtual int toLower() = 0;
  virtual int toWUpper() = 0;
  virtual int toWLower() = 0;
  virtual int byteOffset() = 0;
  virtual int charIndex() = 0;
  virtual void reset() = 0;
  virtual int charLength() = 0;
  virtual KivoWideChar wideChar() = 0;
  // The answer of the implementation is dropped: charLength and get show what changed.
  virtual void setChar(int c) = 0;
  virtual void setChar(KivoWideChar c) = 0;
  virtual int length() = 0;
  virtual const char *text() = 0;
};

// Forwarding to an owned implementation of either direction.
template <class Impl> class KivoImplIterator : public KivoTextIterator {
public:
  using KivoTextIterator::isChar;
  using KivoTextIterator::isNotChar;
  using KivoTextIterator::setText;

  void setText(const char *text) override {
    if (impl)
      impl->setText(text);
  }
  void setText(const KivoWideChar *text) override {
    if (impl)
      impl->setText(text);
  }
  int next() override { return impl ? impl->next() : 0; }
  int isChar(char c) override { return impl ? impl->isChar(c) : 0; }
  int isChar(KivoWideChar c) override { return impl ? impl->isChar(c) : 0; }
  int isNotChar(char c) override { return impl ? impl->isNotChar(c) : 0; }
  int isNotChar(KivoWideChar c) override { return impl ? impl->isNotChar(c) : 0; }
  const char *currentText() override { return impl ? impl->currentText() : nullptr; }
  KivoWideChar currentWideChar() override { return impl ? impl->currentWideChar() : 0; }
  int isInClass(KivoCharClass c) override { return impl ? impl->isInClass(c) : 0; }
  int isInWideClass(KivoCharClass c) override { return impl ? impl->isInWideClass(c) : 0; }
  int toUpper() override { return impl ? impl->toUpper() : 0; }
  int toLower() override { return impl ? impl->toLower() : 0; }
  int toWUpper() override { return impl ? impl->toWUpper() : 0; }
  int toWLower() override { return impl ? impl->toWLower() : 0; }
  int byteOffset() override { return impl ? impl->byteOffset() : -1; }
  int charIndex() override { return impl ? impl->charIndex() : -1; }
  void reset() override {
    if (impl)
      impl->reset();
  }
  int charLength() override { return impl ? impl->charLength() : -1; }
  KivoWideChar wideChar() override { return impl ? impl->wideChar() : 0; }
  void setChar(int c) override {
    if (impl)
      impl->setChar(c);
  }
  void setChar(KivoWideChar c) override {
    if (impl)
      impl->setChar(c);
  }
  int length() override { return impl ? impl->length() : -1; }
  const char *text() override { return impl ? impl->text() : nullptr; }

protected:
  explicit KivoImplIterator(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}

  std::unique_ptr<Impl> impl;
};

class KivoForwardIterator : public KivoImplIterator<KivoForwardImpl> {
public:
  explicit KivoForwardIterator(std::unique_ptr<KivoForwardImpl> impl)
      : KivoImplIterator(std::move(impl)) {}

  bool get(KivoMultiByteChar &out) { return impl && impl->get(out) != 0; }
};

class KivoBidirectionalIterator : public KivoImplIterator<KivoBidirectionalImpl> {
public:
  explicit KivoBidirectionalIterator(std::unique_ptr<KivoBidirectionalImpl> impl)
      : KivoImplIterator(std::move(impl)) {}

  int previous() { return impl ? impl->previous() : 0; }
  void setPosition(int count) {
    if (impl)
      impl->setPosition(count);
  }
};

// The string operations of the character iterators, over the string family.
template <class Base, class StringImpl> class KivoStringIterator : public Base {
public:
  using Base::setText;

  // The string must stay alive and keep its length while the iterator walks it.
  void setText(KivoString &text) {
    if (stringImpl)
      stringImpl->setText(text);
  }
  // -1 without an implementation or before a text was set.
  int charCount() const { return stringImpl ? stringImpl->charCount() : -1; }
  // The byte offset of the first character from fromIndex on whose first byte is the low byte
  // of byte; -1 when none.
  int find(int byte, int fromIndex) const {
    return stringImpl ? stringImpl->find(byte, fromIndex) : -1;
  }

protected:
  explicit KivoStringIterator(std::unique_ptr<StringImpl> impl)
      : Base(nullptr), stringImpl(impl.get()) {
    this->impl = std::move(impl);
  }

private:
  StringImpl *stringImpl;
};

class KivoCharIterator : public KivoStringIterator<KivoForwardIterator, KivoStringForwardImpl> {
public:
  explicit KivoCharIterator(std::unique_ptr<KivoStringForwardImpl> impl)
      : KivoStringIterator(std::move(impl)) {}
};

class KivoBidirectionalCharIterator
    : public KivoStringIterator<KivoBidirectionalIterator, KivoStringBidirectionalImpl> {
public:
  explicit KivoBidirectionalCharIterator(std::unique_ptr<KivoStringBidirectionalImpl> impl)
      : KivoStringIterator(std::move(impl)) {}
};

// A string implementation bound to the process locale; null without one.
std::unique_ptr<KivoStringForwardImpl> newCharIterator();
std::unique_ptr<KivoStringBidirectionalImpl> newBidirectionalCharIterator();
