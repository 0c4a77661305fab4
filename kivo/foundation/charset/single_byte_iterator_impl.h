// The single-byte family of iterator implementations, made by the single-byte locale: every
// character is one byte of the implementation's own copy of the text.
#pragma once

#include "kivo/foundation/charset/iterator_impl.h"

#include <memory>
#include <optional>
#include <string>

// Holds the text in a buffer of its own, so changes made through it do not reach the caller's
// text; the result is read back with text().
class KivoSingleByteBidirectionalImpl : public KivoBidirectionalImpl {
public:
  using KivoBidirectionalImpl::isChar;
  using KivoBidirectionalImpl::isNotChar;
  using KivoBidirectionalImpl::setText;

  explicit KivoSingleByteBidirectionalImpl(KivoLocale *locale) : KivoBidirectionalImpl(locale) {}

  void setText(const char *text) override;
  // Wide text is ignored, and the earlier text and position stay.
  void setText(const KivoWideChar *) override {}
  int next() override;
  int previous() override;
  int isChar(char c) override { return buffer && currentByte() == static_cast<unsigned char>(c); }
  // The stored byte's number is compared directly, without the locale conversion that
  // currentWideChar makes.
  int isChar(KivoWideChar c) override { return buffer && currentByte() == c; }
  // Without a text both isChar and isNotChar answer 0, so one is not simply the negation of the
  // other.
  int isNotChar(char c) override {
    return buffer && currentByte() != static_cast<unsigned char>(c);
  }
  int isNotChar(KivoWideChar c) override { return buffer && currentByte() != c; }
  // Points into the buffer, so a later setText can invalidate it; at the end it gives an empty
  // string, not null.
  const char *currentText() override { return buffer ? buffer->c_str() + index : nullptr; }
  KivoWideChar currentWideChar() override;
  // At the end the terminating zero is classified.
  int isInClass(KivoCharClass charClass) override {
    return buffer && cIsInClass(currentByte(), charClass);
  }
  int isInWideClass(KivoCharClass charClass) override {
    return buffer && cIsInClass(currentWideChar(), charClass);
  }
  // Answers 1 when a letter was replaced and 0 when there was nothing to change.
  int toUpper() override;
  int toLower() override;
  // These change the byte but always answer 0.
  int toWUpper() override;
  int toWLower() override;
  int byteOffset() override { return buffer ? index : -1; }
  int charIndex() override { return buffer ? index : -1; }
  // Only positions of characters; the end position is not one.
  void setPosition(int position) override;
  int reset() override;
  // Stays 1 at the end too, so it cannot serve as an end test.
  int charLength() override { return buffer ? 1 : -1; }
  int setChar(int c) override;
  // Just the low eight bits reach the buffer: 0x0141 stores 0x41.
  int setChar(KivoWideChar c) override { return setChar(static_cast<int>(c)); }
  int length() override { return buffer ? static_cast<int>(buffer->size()) : -1; }
  const char *text() override { return buffer ? buffer->c_str() : nullptr; }

private:
  // Requires a buffer. An index equal to the size is valid for a std::string and reads 0. The
  // unsigned result keeps bytes from 0x80 up from becoming negative in comparisons.
  unsigned char currentByte() const {
    return static_cast<unsigned char>((*buffer)[std::size_t(index)]);
  }
  int replaceCurrent(unsigned byte);

  // Runs from 0 to the buffer's size, where it rests on the terminating zero.
  int index = 0;
  // No value means that no text was set, which the queries report as -1 or null; an empty text is
  // a value of length 0.
  std::optional<std::string> buffer;
};

// Passes its work to a privately held bidirectional implementation, so both directions share the
// same rules for ends, absent text and changes.
class KivoSingleByteForwardImpl : public KivoForwardImpl {
public:
  using KivoForwardImpl::isChar;
  using KivoForwardImpl::isNotChar;
  using KivoForwardImpl::setText;

  explicit KivoSingleByteForwardImpl(KivoLocale *locale);

  void setText(const char *text) override {
    if (text)
      inner->setText(text);
  }
  void setText(const KivoWideChar *text) override {
    if (text)
      inner->setText(text);
  }
  int next() override { return inner->next(); }
  int isChar(char c) override { return inner->isChar(c); }
  int isChar(KivoWideChar c) override { return inner->isChar(c); }
  int isNotChar(char c) override { return inner->isNotChar(c); }
  int isNotChar(KivoWideChar c) override { return inner->isNotChar(c); }
  const char *currentText() override { return inner->currentText(); }
  KivoWideChar currentWideChar() override { return inner->currentWideChar(); }
  int isInClass(KivoCharClass charClass) override { return inner->isInClass(charClass); }
  int isInWideClass(KivoCharClass charClass) override { return inner->isInWideClass(charClass); }
  int toUpper() override { return inner->toUpper(); }
  int toLower() override { return inner->toLower(); }
  int toWUpper() override { return inner->toWUpper(); }
  int toWLower() override { return inner->toWLower(); }
  int byteOffset() override { return inner->byteOffset(); }
  int charIndex() override { return inner->charIndex(); }
  int reset() override { return inner->reset(); }
  int charLength() override { return inner->charLength(); }
  // Reports failure and leaves the output character untouched.
  int get(KivoMultiByteChar &) override { return 0; }
  int setChar(int c) override { return inner->setChar(c); }
  int setChar(KivoWideChar c) override { return inner->setChar(c); }
  int length() override { return inner->length(); }
  const char *text() override { return inner->text(); }

private:
  // Owned here and set once in the constructor. The forwarding calls use it without a null test,
  // so the locale's factory must deliver an object.
  std::unique_ptr<KivoBidirectionalImpl> inner;
};
